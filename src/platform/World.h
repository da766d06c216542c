#pragma once

#include "platform/Content.h"
#include "platform/Input.h"
#include "platform/Navigation.h"
#include "platform/Ref.h"
#include "platform/Result.h"
#include "platform/SceneObject.h"
#include "platform/Scheduler.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class Camera;
class Physics;
class Navigation;

// A system the frame loop calls at fixed points (the screen widgets route input before the
// game ticks; the frontends collect what to draw after the late ticks).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeforeTicks(World& /*world*/) {}
    virtual void AfterLateTicks(World& /*world*/) {}
};

struct WorldOptions {
    std::vector<std::string> ContentRoots;  // searched in order
    bool HasScreen = false;                 // a window shows the world
    glm::ivec2 ScreenSize{1280, 720};
    NavMeshCacheOptions NavMeshCache;  // none: every scene load builds its navigation mesh
    // Whether a scene load builds the navigation mesh of its ground; a world that only builds
    // content to look at it (the content fuzzer) goes without, and its heroes stand still.
    bool BuildsNavigation = true;
};

// A scene load started in the background: Progress reaches 0.9 when the scene is read and
// 1 once it has replaced the current scene, which waits while AllowSceneActivation is false.
struct SceneLoad {
    std::string SceneName;
    float Progress = 0.0f;
    bool AllowSceneActivation = true;
    bool IsDone = false;
    std::string Error;  // non-empty when the scene could not be read; the caller reports it
};

// The running engine: the scene tree, the frame loop, the clock, delayed steps and the services.
class World {
public:
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running program (the last one created and not yet destroyed).
    static World* Current();

    Content& GetContent() { return _content; }
    InputState& Input() { return _input; }
    Physics& GetPhysics() { return *_physics; }
    Navigation& GetNavigation() { return *_navigation; }
    bool HasScreen() const { return _options.HasScreen; }
    glm::ivec2 ScreenSize() const { return _options.ScreenSize; }
    void SetScreenSize(glm::ivec2 size) { _options.ScreenSize = size; }
    void AddSystem(FrameSystem* system) { _systems.push_back(system); }
    void RemoveSystem(FrameSystem* system);

    // Clock: seconds since the world started, as advanced by Frame.
    double Time() const { return _time; }
    // The world runs `scale` times as fast as the seconds handed to Frame: ticks, delayed steps
    // and navigation all see the scaled frame time (a fast-forwarded battle). [Limit: > 0; any
    // other value means 1]
    void SetTimeScale(double scale);
    double TimeScale() const { return _timeScale; }
    float DeltaTime() const { return _deltaTime; }
    std::uint64_t FrameCount() const { return _frame; }
    // Grows whenever objects or components are created, destroyed or moved to another parent,
    // so services can keep lists of components until the tree changes.
    std::uint64_t TreeVersion() const { return _treeVersion; }
    void TreeChanged() { ++_treeVersion; }

    // Scenes.
    Result<void> LoadScene(const std::string& sceneName);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& sceneName);
    const std::string& ActiveSceneName() const { return _sceneName; }
    // Builds a scene from XML text (tests); replaces the current scene.
    Result<void> LoadSceneFromText(const std::string& xml, const std::string& label = "inline scene");

    // Objects.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // A template that cannot be built fails with the reason, which the caller reports; errors in
    // the content itself (a bad value, an unknown component) go to the diagnostic log as found.
    Result<SceneObject*> Instantiate(const std::string& resourcePath, const glm::vec3& position,
                                     const glm::quat& rotation, SceneObject* parent = nullptr);
    Result<SceneObject*> Instantiate(const std::string& resourcePath, SceneObject* parent);
    // Builds an object tree from XML text ("<Object ...>" or "<Template><Object/></Template>").
    Result<SceneObject*> InstantiateText(const std::string& xml, SceneObject* parent = nullptr);
    // Takes effect at the end of the frame (or after the delay in seconds); children go with it.
    void Destroy(SceneObject* object, double delay = 0.0);
    void DestroyComponent(Component* component);
    // Keeps the object (a root) across scene loads.
    void DontDestroyOnLoad(SceneObject* object);
    // Scene roots in load order, then the objects kept across loads.
    std::vector<SceneObject*> Roots() const;

    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const;
    SceneObject* Find(const std::string& name, bool includeInactive = false) const;
    // Visits every object in scene order.
    template <class F>
    void Visit(F&& visit, bool includeInactive = true) const;

    // Delayed steps belonging to a component or object.
    void After(const Trackable& owner, double seconds, Scheduler::Step step);
    Scheduler& Steps() { return _scheduler; }

    Camera* MainCamera() const;

    // One frame: Start of new components, ticks, due delayed steps, trigger contacts,
    // navigation agents, late ticks, then destruction of what was marked.
    void Frame(double deltaSeconds);
    // Headless fast-forward: the seconds to hand to Frame until the next delayed step falls due
    // (the time scale taken into account), or `limit`.
    double TimeToNextStep(double limit) const;

    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    friend class SceneObject;
    friend class Component;
    // A component and its address as the type it was listed for.
    struct TypedComponent {
        Component* Owner;
        void* Typed;
    };
    // Every component in scene order, inactive objects' included, listed again when the tree changed.
    const std::vector<Component*>& AllComponents() const;
    // Those of AllComponents that are a T.
    template <class T>
    const std::vector<TypedComponent>& ComponentsOfType() const;
    // The list of a type made since the tree last changed, or none.
    const std::vector<TypedComponent>* CachedOfType(std::type_index type) const;
    const std::vector<TypedComponent>& StoreOfType(std::type_index type, std::vector<TypedComponent> components) const;
    bool OwnerMayRun(Handle owner) const;
    void ActivateNewTree(SceneObject& root);
    // Builds the object of a <Template> (or bare <Object>) element; the caller wakes it.
    Result<SceneObject*> BuildTemplate(const ContentNode& root, SceneObject* parent, const std::string& label);
    // The template at resourcePath, built but not yet woken; a failure is logged.
    Result<SceneObject*> BuildResource(const std::string& resourcePath, SceneObject* parent);
    void ClearScene();
    // Replaces the current scene, unless the new one is refused; sceneName names a scene
    // whose element has no name of its own.
    Result<void> BuildScene(const ContentNode& sceneElement, const std::string& sceneName);
    void FlushDestroyed();
    void DestroyNow(SceneObject* object);
    void FinishAsyncLoads();

    WorldOptions _options;
    Content _content;
    InputState _input;
    std::unique_ptr<Physics> _physics;
    std::unique_ptr<Navigation> _navigation;
    Scheduler _scheduler;
    std::vector<FrameSystem*> _systems;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<std::unique_ptr<SceneObject>> _persistentRoots;
    struct PendingDestroy {
        Ref<SceneObject> Object;
        double At = 0;
    };
    std::vector<PendingDestroy> _pendingDestroy;
    std::vector<std::shared_ptr<SceneLoad>> _asyncLoads;
    std::string _sceneName;
    double _time = 0.0;
    double _timeScale = 1.0;
    float _deltaTime = 0.0f;
    std::uint64_t _frame = 1;
    std::uint64_t _treeVersion = 0;
    mutable std::vector<Component*> _allComponents;
    mutable std::uint64_t _allComponentsVersion = ~std::uint64_t{0};
    mutable std::unordered_map<std::type_index, std::vector<TypedComponent>> _byType;
    mutable std::uint64_t _byTypeVersion = ~std::uint64_t{0};
    bool _quitRequested = false;
    World* _previous = nullptr;
};

template <class F>
void World::Visit(F&& visit, bool includeInactive) const {
    for (SceneObject* root : Roots()) root->Visit(visit, includeInactive);
}

template <class T>
const std::vector<World::TypedComponent>& World::ComponentsOfType() const {
    if (const std::vector<TypedComponent>* cached = CachedOfType(std::type_index(typeid(T)))) return *cached;
    std::vector<TypedComponent> components;
    for (Component* component : AllComponents())
        if (T* typed = dynamic_cast<T*>(component)) components.push_back({component, typed});
    return StoreOfType(std::type_index(typeid(T)), std::move(components));
}

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> found;
    for (const TypedComponent& entry : ComponentsOfType<T>())
        if (includeInactive || entry.Owner->Object().ActiveInHierarchy()) found.push_back(static_cast<T*>(entry.Typed));
    return found;
}

template <class T>
T* World::FindFirst(bool includeInactive) const {
    auto all = FindAll<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
