#pragma once

#include "localization/SingletonGuard.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The single program-wide instance of a manager component (LanguagesController, AudioManager).
// The first ask takes an active scene object that carries T, else creates the object
// "<TYPE_NAME> (Singleton)" with T, kept across scene loads.
// Returns none, with a warning in the diagnostic log, when there is no world, when the world
// is quitting and no instance lives, or when the created instance has been destroyed while its
// world goes on (any root object that stood beside it then still exists). Once those are gone
// too, the world has ended and the next one starts without an instance. An instance taken from
// a scene that goes away with its scene is only forgotten: the next ask finds or creates another.
template <class T>
class Singleton {
public:
    static T* Instance();

private:
    struct State {
        std::recursive_mutex Lock;  // re-entered when T's Awake asks for the instance
        Ref<T> Current;
        Ref<SingletonGuard> Guard;  // beside a created instance; none for one taken from a scene
        bool Created = false;
        bool Destroyed = false;
        std::vector<Ref<SceneObject>> Survivors;  // the rest of the world when the instance went
    };
    static State& GetState() {
        static State state;
        return state;
    }
    static void Forget(State& state) {
        state.Current.Reset();
        state.Guard.Reset();
        state.Created = false;
        state.Destroyed = false;
        state.Survivors.clear();
    }
    static T* Refuse() {
        Log::Warning("[Singleton] Instance '" + std::string(T::TYPE_NAME) + "' already destroyed. Returning null.");
        return nullptr;
    }
    static T* FindInScene(World& world) {
        for (T* found : world.FindAll<T>())
            if (!found->Object().IsDestroying()) return found;
        return nullptr;
    }
    static T* Create(World& world, State& state);
};

template <class T>
T* Singleton<T>::Instance() {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> lock(state.Lock);
    if (state.Destroyed) {
        for (const auto& survivor : state.Survivors)
            if (survivor) return Refuse();
        Forget(state);
    }
    if (T* live = state.Current.Get()) return live;
    if (state.Created) {
        // The component was removed while its object stays.
        if (state.Guard) return Refuse();
        Forget(state);
    }
    World* world = World::Current();
    if (!world || world->QuitRequested()) return Refuse();
    if (T* found = FindInScene(*world)) {
        state.Current.Reset(found);
        return found;
    }
    return Create(*world, state);
}

template <class T>
T* Singleton<T>::Create(World& world, State& state) {
    SceneObject* object = world.CreateObject(std::string(T::TYPE_NAME) + " (Singleton)");
    T* made = object->template AddComponent<T>();
    state.Current.Reset(made);
    state.Created = true;
    SingletonGuard* guard = object->template AddComponent<SingletonGuard>();
    // NOLINTNEXTLINE(performance-unnecessary-value-param): moved into the state below
    guard->Gone = [](std::vector<Ref<SceneObject>> survivors) {
        State& gone = GetState();
        std::lock_guard<std::recursive_mutex> relock(gone.Lock);
        gone.Destroyed = true;
        gone.Survivors = std::move(survivors);
    };
    state.Guard.Reset(guard);
    world.DontDestroyOnLoad(object);
    return made;
}
