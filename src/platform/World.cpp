/*
 * Owns the tree of scene objects and runs its life: it builds objects from content, wakes them,
 * steps them frame by frame and destroys them. Building and waking are separate, so a whole tree
 * stands, with its references resolved, before its first Awake. Frame fixes the order of
 * everything that happens in a step and removes destroyed objects at its end. Component code may
 * destroy objects at many points, so lists that live across such calls hold Refs. Component lists
 * are cached against _treeVersion, so code that changes the tree has to call TreeChanged.
 */
#include "platform/World.h"

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/NavMeshSettings.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

namespace {
thread_local World* g_current = nullptr;  // each thread has its own World (see WorkerPool)

// The one message for a load refused by the object limit.
std::string TooManyObjects(const ContentNode& root, const std::string& label) {
    return root.Where() + ": " + label + " would create more than " + std::to_string(Content::MAX_OBJECTS_PER_LOAD) +
           " objects (a template that instances itself more than once?); it is not loaded";
}
}  // namespace

World::World(WorldOptions options)
    : _options(std::move(options)),
      _content(_options.ContentRoots),
      _physics(std::make_unique<Physics>(*this)),
      _navigation(std::make_unique<Navigation>(*this, _options.NavMeshCache)),
      _scheduler([this](Handle owner) { return OwnerMayRun(owner); }) {
    // Worlds on one thread nest: the newest is the current one and gives the place back when it
    // goes. _previous is a plain pointer, so they should be destroyed newest first.
    _previous = g_current;
    g_current = this;
}

World::~World() {
    ClearScene();
    // DestroyNow takes each root out of the list.
    while (!_persistentRoots.empty()) DestroyNow(_persistentRoots.back().get());
    if (g_current == this) g_current = _previous;
}

World* World::Current() { return g_current; }

void World::RemoveSystem(FrameSystem* system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), system), _systems.end());
}

bool World::OwnerMayRun(Handle owner) const {
    void* target = HandleRegistry::Resolve(owner);
    if (!target) return false;
    // The registry returns an untyped pointer, so this cast holds only if handles are registered
    // with their Trackable address. The dynamic casts then find out what the owner is.
    auto* trackable = static_cast<Trackable*>(target);
    if (auto* object = dynamic_cast<SceneObject*>(trackable)) return object->ActiveInHierarchy();
    if (auto* component = dynamic_cast<Component*>(trackable))
        return !component->_destroyed && component->Object().ActiveInHierarchy();
    return false;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> roots;
    roots.reserve(_roots.size() + _persistentRoots.size());
    for (const auto& root : _roots) roots.push_back(root.get());
    for (const auto& root : _persistentRoots) roots.push_back(root.get());
    return roots;
}

const std::vector<Component*>& World::AllComponents() const {
    // The returned list is refilled in place after a change to the tree. A caller that runs
    // component code while walking it needs its own copy, as Frame makes.
    if (_allComponentsVersion == _treeVersion) return _allComponents;
    _allComponents.clear();
    Visit([&](SceneObject& object) {
        for (const auto& component : object.Components()) _allComponents.push_back(component.get());
    });
    _allComponentsVersion = _treeVersion;
    return _allComponents;
}

const std::vector<World::TypedComponent>* World::CachedOfType(std::type_index type) const {
    // One change to the tree drops the lists of all types at once. A null result means that the
    // type has not been collected since, which differs from a stored empty list.
    if (_byTypeVersion != _treeVersion) {
        _byType.clear();
        _byTypeVersion = _treeVersion;
    }
    auto found = _byType.find(type);
    return found == _byType.end() ? nullptr : &found->second;
}

const std::vector<World::TypedComponent>& World::StoreOfType(std::type_index type,
                                                             std::vector<TypedComponent> components) const {
    // Leaves _byTypeVersion alone, so it belongs after a CachedOfType call that found nothing;
    // with an outdated version, the next lookup would clear the new entry.
    return _byType[type] = std::move(components);
}

SceneObject* World::Find(const std::string& name, bool includeInactive) const {
    SceneObject* found = nullptr;
    Visit(
        [&](SceneObject& object) {
            // The visit goes on after a match, and the test of found keeps the first one.
            if (!found && object.Name == name && (includeInactive || object.ActiveInHierarchy())) found = &object;
        },
        includeInactive);
    return found;
}

// The new object belongs to its parent or to _roots; the returned pointer owns nothing. Nothing is
// woken here.
SceneObject* World::CreateObject(const std::string& name, SceneObject* parent) {
    TreeChanged();
    auto object = std::make_unique<SceneObject>(name, *this);
    SceneObject* created = object.get();
    if (parent) {
        object->_parent = parent;
        // Needs _parent to be set already, since the state depends on the parents: a child of an
        // inactive object is inactive too.
        object->RefreshActiveInHierarchy();
        parent->_children.push_back(std::move(object));
    } else {
        _roots.push_back(std::move(object));
    }
    return created;
}

void World::ActivateNewTree(SceneObject& root) {
    // An inactive tree is left asleep as a whole.
    if (!root.ActiveInHierarchy()) return;
    root.Visit(
        [](SceneObject& object) {
            // By index: an Awake may add components (they wake as they are added).
            for (std::size_t i = 0; i < object.Components().size(); ++i) {
                Component* component = object.Components()[i].get();
                if (component->_awoken || component->_destroyed) continue;
                // Set before the call, so an Awake that leads back here does not wake the
                // component twice.
                component->_awoken = true;
                component->Awake();
                // Read after Awake, so a component that switches itself off there gets no OnEnable
                // from here. Each component gets both calls before the next one wakes, so an Awake
                // cannot count on later components being awake.
                if (component->_enabled) component->OnEnable();
            }
        },
        false);
}

Result<SceneObject*> World::BuildTemplate(const ContentNode& root, SceneObject* parent, const std::string& label) {
    if (root.Name != "Template" && root.Name != "Object")
        return Result<SceneObject*>::Fail(root.Where() + ": " + label + " is not a template");
    if (root.Name == "Template" && root.Children.size() != 1)
        return Result<SceneObject*>::Fail(root.Where() + ": a template holds exactly one <Object>");
    // A <Template> is only a wrapper around its one <Object>; a bare <Object> is built as it is.
    const ContentNode& element = root.Name == "Template" ? root.Children.front() : root;
    // Counted before anything is created, so a refused template leaves the world as it was.
    if (_content.CountObjects(element, Content::MAX_OBJECTS_PER_LOAD) > Content::MAX_OBJECTS_PER_LOAD)
        return Result<SceneObject*>::Fail(TooManyObjects(root, label));
    LoadContext context(this);
    context.CurrentScope = context.NewScope(nullptr);
    SceneObject* object = _content.Build(*this, element, parent, context);
    // References can point to objects further down the tree, so they wait until all of it is
    // built.
    context.ResolveDeferred();
    // Errors in parts of the tree are logged and do not fail the build; only a missing root object
    // does.
    for (const auto& error : context.Errors()) Log::Error(error);
    if (!object) return Result<SceneObject*>::Fail(label + " could not be built");
    return Result<SceneObject*>::Ok(object);
}

// The result is built but not awake: each caller runs ActivateNewTree once it has finished
// preparing the object.
Result<SceneObject*> World::BuildResource(const std::string& resourcePath, SceneObject* parent) {
    auto loaded = _content.Template(resourcePath);
    auto built = loaded ? BuildTemplate(**loaded, parent, "\"" + resourcePath + "\"")
                        : Result<SceneObject*>::Fail(loaded.Error());
    return built;
}

Result<SceneObject*> World::Instantiate(const std::string& resourcePath, const glm::vec3& position,
                                        const glm::quat& rotation, SceneObject* parent) {
    auto built = BuildResource(resourcePath, parent);
    if (!built) return built;
    (*built)->GetTransform().SetPosition(position);
    (*built)->GetTransform().SetRotation(rotation);
    // Comes after the position and rotation are set, so Awake already sees them.
    ActivateNewTree(**built);
    return built;
}

Result<SceneObject*> World::Instantiate(const std::string& resourcePath, SceneObject* parent) {
    auto built = BuildResource(resourcePath, parent);
    if (built) ActivateNewTree(**built);
    return built;
}

Result<SceneObject*> World::InstantiateText(const std::string& xml, SceneObject* parent) {
    auto parsed = XmlDocument::ParseText(xml, "inline template");
    if (!parsed) return Result<SceneObject*>::Fail(parsed.Error());
    auto built = BuildTemplate(*parsed, parent, "the inline template");
    if (built) ActivateNewTree(**built);
    return built;
}

// Nothing is freed here: the object goes in FlushDestroyed, at the end of the first frame whose
// time has reached the due time. Destroy(object, 2.5) at time 10 falls due at 12.5, in scaled game
// time. Without a delay the whole tree is marked at once, so it can be told apart for the rest of
// the frame.
void World::Destroy(SceneObject* object, double delay) {
    if (!object) return;
    if (delay <= 0.0) {
        object->Visit([](SceneObject& item) { item._destroying = true; });
    }
    _pendingDestroy.push_back({object, _time + std::max(0.0, delay)});
}

// Unlike Destroy this takes effect at once, so the pointer is dead when the call returns.
void World::DestroyComponent(Component* component) {
    if (!component || component->_destroyed) return;
    TreeChanged();
    // Set before OnDestroy, so a second call from inside it returns at the top.
    component->_destroyed = true;
    component->OnDestroy();
    SceneObject& object = component->Object();
    auto& list = object._components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            list.erase(it);
            break;
        }
    }
    TreeChanged();  // OnDestroy may have listed the components while it was still there
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Only whole root trees persist, so a child is first cut loose from its parent and then looked
    // up among the scene's roots. An object that already persists is not found there and stays
    // where it is.
    if (object->_parent) object->SetParent(nullptr);
    for (auto it = _roots.begin(); it != _roots.end(); ++it) {
        if (it->get() == object) {
            TreeChanged();  // it now comes after the scene's roots
            _persistentRoots.push_back(std::move(*it));
            _roots.erase(it);
            return;
        }
    }
}

void World::DestroyNow(SceneObject* object) {
    TreeChanged();
    // Every component below learns of it first, in scene order; then the tree goes.
    object->Visit([](SceneObject& item) {
        item._destroying = true;
        // Goes by index because an OnDestroy may add components, which can move the list's
        // storage.
        for (std::size_t i = 0; i < item._components.size(); ++i) {
            Component* component = item._components[i].get();
            if (component->_destroyed) continue;
            component->_destroyed = true;
            // A component that never woke has nothing to undo and goes without the call.
            if (component->_awoken) component->OnDestroy();
        }
    });
    // OnDestroy may have listed components of the tree while it was still there.
    if (SceneObject* parent = object->_parent) {
        // The parent hands over ownership, and the reset frees the tree before TreeChanged drops
        // the lists that still point into it.
        auto owned = parent->DetachChild(object);
        owned.reset();
        TreeChanged();
        return;
    }
    for (auto* list : {&_roots, &_persistentRoots}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->get() == object) {
                // Ownership leaves the list before the object is freed, so destructors that look
                // through the roots do not meet it. The erase invalidates the iterator, hence the
                // return right after.
                std::unique_ptr<SceneObject> owned = std::move(*it);
                list->erase(it);
                owned.reset();
                TreeChanged();
                return;
            }
        }
    }
}

void World::FlushDestroyed() {
    std::vector<PendingDestroy> now;
    std::vector<PendingDestroy> later;
    // Splits the list before destroying anything, because an OnDestroy may call Destroy and add to
    // _pendingDestroy. Such additions wait for the next flush, even those without a delay.
    for (auto& pending : _pendingDestroy) (pending.At <= _time ? now : later).push_back(pending);
    _pendingDestroy = std::move(later);
    for (auto& pending : now) {
        // Null when the object is already gone, for instance because it was listed twice or went
        // with its parent.
        if (SceneObject* object = pending.Object.Get()) DestroyNow(object);
    }
}

void World::ClearScene() {
    // DestroyNow changes _roots and may take other roots along through OnDestroy, so the loop runs
    // over Refs to the roots present at the start. Persistent roots are not touched.
    std::vector<Ref<SceneObject>> roots;
    for (auto& root : _roots) roots.emplace_back(root.get());
    for (auto& root : roots)
        if (SceneObject* object = root.Get()) DestroyNow(object);
    // Drops roots that OnDestroy calls created in the meantime.
    _roots.clear();
    TreeChanged();
    _navigation->Clear();
}

Result<void> World::BuildScene(const ContentNode& sceneElement, const std::string& sceneName) {
    if (sceneElement.Name != "Scene") return Result<void>::Fail(sceneElement.Where() + ": expected <Scene>");
    std::size_t objects = 0;
    for (const auto& child : sceneElement.Children) {
        objects += _content.CountObjects(child, Content::MAX_OBJECTS_PER_LOAD);
        // The limit holds for the sum over all children. It is checked before ClearScene, so a
        // refused scene leaves the current one standing.
        if (objects > Content::MAX_OBJECTS_PER_LOAD)
            return Result<void>::Fail(TooManyObjects(sceneElement, "the scene"));
    }
    ClearScene();
    _sceneName = sceneElement.AttributeOr("name", sceneName);
    LoadContext context(this);
    context.CurrentScope = context.NewScope(nullptr);
    std::vector<SceneObject*> built;
    for (const auto& child : sceneElement.Children) {
        if (SceneObject* object = _content.Build(*this, child, nullptr, context)) built.push_back(object);
    }
    context.ResolveDeferred();
    for (const auto& error : context.Errors()) Log::Error(error);
    // Built before the objects wake, so an Awake finds the navigation of its own scene. A failure
    // is logged and the scene loads without it.
    if (_options.BuildsNavigation) {
        NavBuildSettings settings;
        if (auto* sceneSettings = FindFirst<NavMeshSettings>()) settings = sceneSettings->BuildSettings();
        auto navigation = _navigation->BuildFromScene(settings);
        if (!navigation) Log::Error(_sceneName + ": navigation mesh: " + navigation.Error());
    }
    // Wakes the trees only after all of them are built, so an Awake in the first can find objects
    // of the last.
    for (SceneObject* object : built) ActivateNewTree(*object);
    return Result<void>::Ok();
}

Result<void> World::LoadScene(const std::string& sceneName) {
    auto loaded = _content.Scene(sceneName);
    if (!loaded) return Result<void>::Fail(loaded.Error());
    return BuildScene(**loaded, sceneName);
}

Result<void> World::LoadSceneFromText(const std::string& xml, const std::string& label) {
    auto parsed = XmlDocument::ParseText(xml, label);
    if (!parsed) return Result<void>::Fail(parsed.Error());
    // Text without a name attribute keeps the name of the scene before it.
    return BuildScene(*parsed, _sceneName);
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& sceneName) {
    auto load = std::make_shared<SceneLoad>();
    load->SceneName = sceneName;
    // The content is fetched during this call; only the switch of scenes waits for a later Frame.
    // A scene that cannot be fetched is reported as done with its Error set and is never queued.
    auto loaded = _content.Scene(sceneName);
    if (!loaded) {
        load->Error = loaded.Error();
        load->IsDone = true;
        return load;
    }
    // Stays at this value until FinishAsyncLoads has switched scenes, which may be held up through
    // AllowSceneActivation.
    load->Progress = 0.9f;
    _asyncLoads.push_back(load);
    return load;
}

void World::FinishAsyncLoads() {
    if (_asyncLoads.empty()) return;
    // A copy, because the LoadScene below wakes components that may ask for further loads. Two
    // loads that are both ready take two frames, in the order they were asked for.
    auto loads = _asyncLoads;
    for (auto& load : loads) {
        if (!load->AllowSceneActivation) continue;
        _asyncLoads.erase(std::remove(_asyncLoads.begin(), _asyncLoads.end(), load), _asyncLoads.end());
        auto result = LoadScene(load->SceneName);
        if (!result) load->Error = result.Error();
        load->Progress = 1.0f;
        load->IsDone = true;
        return;  // one scene at a time
    }
}

void World::After(const Trackable& owner, double seconds, Scheduler::Step step) {
    // Passes the owner's handle, not its address, so OwnerMayRun can tell later whether the owner
    // still exists.
    _scheduler.After(owner.GetHandle(), seconds, std::move(step), _time, _frame);
}

Camera* World::MainCamera() const {
    Camera* first = nullptr;
    for (Camera* camera : FindAll<Camera>()) {
        if (!camera->Enabled()) continue;
        // The first enabled camera with the tag wins at once; without one, the first enabled
        // camera serves.
        if (camera->Object().Tag == "MainCamera") return camera;
        if (!first) first = camera;
    }
    return first;
}

double World::TimeToNextStep(double limit) const {
    // Dividing by the scale turns game time into real seconds: a step due at 12, seen at time 10
    // with scale 2, is 1 second away. A result that is not finite gives the limit, and an overdue
    // step gives 0.
    double next = (_scheduler.NextDueTime() - _time) / _timeScale;
    if (!std::isfinite(next)) return limit;
    return std::clamp(next, 0.0, limit);
}

// Zero, negative and non-finite scales become 1, so a scale of 0 does not pause the game, and
// TimeToNextStep never divides by a zero set here.
void World::SetTimeScale(double scale) { _timeScale = std::isfinite(scale) && scale > 0.0 ? scale : 1.0; }

void World::Frame(double deltaSeconds) {
    ++_frame;
    // A negative step counts as 0, so game time never runs backwards.
    _deltaTime = static_cast<float>(std::max(0.0, deltaSeconds) * _timeScale);
    _time += _deltaTime;
    FinishAsyncLoads();

    // Runs over a copy, since a system may add or remove systems while it is called.
    for (FrameSystem* system : std::vector<FrameSystem*>(_systems)) system->BeforeTicks(*this);

    // Components that exist now; those added during these passes wait for the next frame.
    std::vector<Ref<Component>> components;
    for (Component* component : AllComponents())
        if (component->Object().ActiveInHierarchy()) components.emplace_back(component);
    // Asked again before each call, because an earlier component in the same pass may have
    // destroyed or disabled this one. The frame test leaves out components created during this
    // frame.
    auto live = [&](const Ref<Component>& ref) -> Component* {
        Component* component = ref.Get();
        if (!component || component->_destroyed || !component->_awoken) return nullptr;
        if (component->_createdFrame >= _frame || !component->IsActiveAndEnabled()) return nullptr;
        return component;
    };
    // All Starts run before the first Tick, so a Tick can rely on what other components set up in
    // Start. A component that a Tick switches on has not started yet and waits for the next frame.
    for (auto& ref : components) {
        if (Component* component = live(ref); component && !component->_started) {
            component->_started = true;
            component->Start();
        }
    }
    for (auto& ref : components) {
        if (Component* component = live(ref); component && component->_started) component->Tick(_deltaTime);
    }
    // Scheduled steps, contacts and agents come between the two passes, so LateTick sees where
    // everything ended up this frame.
    _scheduler.RunDue(_time, _frame);
    _physics->UpdateContacts();
    _navigation->StepAgents(_deltaTime);
    for (auto& ref : components) {
        if (Component* component = live(ref); component && component->_started) component->LateTick(_deltaTime);
    }
    for (FrameSystem* system : std::vector<FrameSystem*>(_systems)) system->AfterLateTicks(*this);
    // Comes last, so objects marked for destruction stay valid through every pass above.
    FlushDestroyed();
}
