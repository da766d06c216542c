/*
 * Finds content files by resource path, keeps their parsed trees in a cache, and turns <Object>
 * elements into live scene objects. Build and BuildContents call each other down the tree: a plain
 * element creates an object, while one with a template attribute first builds the template's
 * object and then lays its own attributes, components and children over it. The depth they pass
 * counts templates inside templates, not plain nesting. CountObjects walks the same elements
 * without creating anything, so a change to what Build refuses or expands has to be made in both.
 */
#include "platform/Content.h"

#include "platform/ComponentRegistry.h"
#include "platform/Files.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {
// Instances at depth 0 to 15 are expanded and one at depth 16 is refused, by Build and
// CountObjects alike.
constexpr int MAX_TEMPLATE_DEPTH = 16;  // templates inside templates; deeper means a cycle

// The element a loaded template builds from: the <Object> of a <Template>, or the file's root.
const ContentNode& TemplateObject(const ContentNode& root) {
    // Template() has already refused a <Template> without exactly one child, so front() exists. A
    // <Scene> root comes back as it is; its name is not Object, so Build and CountObjects refuse
    // it as an instance.
    return root.Name == "Template" ? root.Children.front() : root;
}

// Accepts relative paths with forward slashes only. The two dots are looked for in the whole text,
// so "Maps/a..b" is refused just like "../a".
bool IsSafeResourcePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    return path.find("..") == std::string::npos;
}
}  // namespace

// The order of the roots weighs more than the order of the endings: a .png in the first root is
// taken before an .svg of the same name in the second. A refused path gives the same empty result
// as a missing file.
std::string Content::Resolve(const std::string& resourcePath, const std::vector<std::string>& endings) const {
    if (!IsSafeResourcePath(resourcePath)) return {};
    for (const auto& root : _roots) {
        for (const auto& ending : endings) {
            std::string path = Files::Join(root, resourcePath + ending);
            if (Files::Exists(path)) return path;
        }
    }
    return {};
}

std::string Content::RawDataPath(const std::string& relativePath) const {
    if (!IsSafeResourcePath(relativePath)) return {};
    for (const auto& root : _roots) {
        std::string path = Files::Join(root, relativePath);
        if (Files::Exists(path)) return path;
    }
    // No root has the file, yet its would-be path in the last root is returned, so a non-empty
    // result does not prove that the file exists.
    return _roots.empty() ? relativePath : Files::Join(_roots.back(), relativePath);
}

// Only successes are cached. A failure is worked out afresh on the next call, so a file added or
// mended in between is picked up.
Result<std::shared_ptr<const ContentNode>> Content::Template(const std::string& resourcePath) {
    using R = Result<std::shared_ptr<const ContentNode>>;
    auto cached = _cache.find(resourcePath);
    if (cached != _cache.end()) return R::Ok(cached->second);
    std::string file = Resolve(resourcePath, {".xml"});
    if (file.empty()) return R::Fail("missing template \"" + resourcePath + "\"");
    Result<ContentNode> parsed = XmlDocument::ParseFile(file);
    if (!parsed) return R::Fail(parsed.Error());
    const ContentNode& root = *parsed;
    const ContentNode* object = nullptr;
    if (root.Name == "Object") {
        object = &root;
    } else if (root.Name == "Template" || root.Name == "Scene") {
        if (root.Name == "Template" && root.Children.size() != 1)
            return R::Fail(root.Where() + ": a template holds exactly one <Object>");
    } else {
        return R::Fail(root.Where() + ": expected <Template>, <Scene> or <Object>, found <" + root.Name + ">");
    }
    (void)object;
    // The tree moves out of parsed here, so root must not be read after this line. The cache
    // shares ownership of the node, which keeps the addresses inside it steady; CountObjects uses
    // such an address as a memo key.
    auto node = std::make_shared<const ContentNode>(std::move(*parsed));
    _cache[resourcePath] = node;
    return R::Ok(node);
}

Result<std::shared_ptr<const ContentNode>> Content::Scene(const std::string& sceneName) {
    return Template("Scenes/" + sceneName);
}

std::size_t Content::CountObjects(const ContentNode& objectElement, std::size_t limit) {
    // The memo lasts for one call, because its counts are cut off at that call's limit.
    CountMemo memo;
    return CountObjects(objectElement, limit, 0, memo);
}

// Follows Build step by step: what Build refuses (a wrong element, a template it cannot have,
// nesting too deep) creates nothing, and the children of a refused instance are not built.
std::size_t Content::CountObjects(const ContentNode& element, std::size_t limit, int depth, CountMemo& memo) {
    if (element.Name != "Object") return 0;
    std::size_t count = 1;
    if (const std::string* templatePath = element.Attribute("template")) {
        if (depth >= MAX_TEMPLATE_DEPTH) return 0;
        auto loaded = Template(*templatePath);
        if (!loaded) return 0;
        const ContentNode& templateObject = TemplateObject(**loaded);
        // Depth belongs to the key because the same template counts for less near the nesting
        // limit. With a high enough limit, a template holding two instances of itself gives 1
        // object at depth 16, 1 + 2 * 1 = 3 at depth 15 and 65,535 at depth 1; the memo works out
        // each depth once instead of following every branch.
        auto key = std::make_pair(&templateObject, depth + 1);
        auto known = memo.find(key);
        // Replaces the 1 set above, since an instance is the template's root object and not one
        // more. A template of three objects instanced with one extra child makes 3 + 1 = 4.
        count = known != memo.end() ? known->second : CountObjects(templateObject, limit, depth + 1, memo);
        memo[key] = count;
        if (count == 0) return 0;
    }
    for (const auto& child : element.Children) {
        if (child.Name != "Object") continue;
        count += CountObjects(child, limit, depth, memo);
        if (count > limit) return limit + 1;
    }
    return std::min(count, limit + 1);
}

// Apart from name and tag, which take any text, a value is read into a local and applied only when
// valid. A bad one is reported and the object keeps what it had, which for an instance is what the
// template set.
void Content::ApplyObjectAttributes(SceneObject& object, const ContentNode& element, LoadContext& context) {
    for (const auto& [name, value] : element.Attributes) {
        if (name == "name") {
            object.Name = value;
        } else if (name == "tag") {
            object.Tag = value;
        } else if (name == "layer") {
            int layer = 0;
            std::string error = content_values::Parse(value, layer);
            if (!error.empty() || layer < 0 || layer > 31)
                context.Error(element, "layer", error.empty() ? "must be 0..31" : error);
            else
                object.Layer = layer;
        } else if (name == "active") {
            bool active = true;
            std::string error = content_values::Parse(value, active);
            if (!error.empty())
                context.Error(element, "active", error);
            else
                object.SetActive(active);
        } else if (name == "position") {
            glm::vec3 position{0.0f};
            std::string error = content_values::Parse(value, position);
            // Far past any map a position is a slip of the author, refused here rather than met
            // on day 1 by a hero that cannot walk.
            constexpr double FAR = field_ranges::WORLD_POSITION.Max;
            if (error.empty() &&
                (std::abs(position.x) > FAR || std::abs(position.y) > FAR || std::abs(position.z) > FAR))
                error = "\"" + value + "\" is outside -" + std::to_string(static_cast<long long>(FAR)) + " to " +
                        std::to_string(static_cast<long long>(FAR)) + " along an axis; the object keeps its place";
            if (!error.empty())
                context.Error(element, "position", error);
            else
                object.GetTransform().LocalPosition = position;
        } else if (name == "rotation") {
            glm::vec3 degrees{0.0f};
            std::string error = content_values::Parse(value, degrees);
            if (!error.empty())
                context.Error(element, "rotation", error);
            else
                object.GetTransform().SetLocalEulerAngles(degrees);
        } else if (name == "scale") {
            glm::vec3 scale{1.0f};
            std::string error = content_values::Parse(value, scale);
            if (!error.empty())
                context.Error(element, "scale", error);
            else
                object.GetTransform().LocalScale = scale;
        } else if (name == "id" || name == "template") {
            // handled by Build
        } else {
            context.Error(element, name, "unknown attribute of <Object>");
        }
    }
}

// The set of written types belongs to one element, not to the object. A template's root element
// fills its own set in an earlier call, so an instance may name each of those types once more to
// override fields.
void Content::BuildContents(World& world, SceneObject& object, const ContentNode& element, LoadContext& context,
                            int depth) {
    std::set<std::string> written;  // the component types this element has given the object
    for (const auto& child : element.Children) {
        if (child.Name == "Object") {
            Build(world, child, &object, context, depth);
            continue;
        }
        const ComponentRegistry::TypeInfo* type = ComponentRegistry::Find(child.Name);
        if (!type) {
            context.Error(child, "", "unknown component <" + child.Name + ">");
            continue;
        }
        // One element of a type per object: a second would silently replace what the first set.
        if (!written.insert(type->Name).second) {
            context.Error(child, "", "a second <" + child.Name + "> on one object; it is left out");
            continue;
        }
        // Inside a template instance an element of a type the object already has sets fields on it.
        Component* component = nullptr;
        for (const auto& existing : object.Components()) {
            if (existing->TypeName() == type->Name) {
                component = existing.get();
                break;
            }
        }
        if (!component) component = object.AddComponent(type->Create(), type->Name);
        type->LoadFields(*component, child, context);
    }
}

SceneObject* Content::Build(World& world, const ContentNode& element, SceneObject* parent, LoadContext& context,
                            int depth) {
    if (element.Name != "Object") {
        context.Error(element, "", "expected <Object>, found <" + element.Name + ">");
        return nullptr;
    }
    LoadContext::Scope* outer = context.CurrentScope;
    SceneObject* object = nullptr;
    if (const std::string* templatePath = element.Attribute("template")) {
        if (depth >= MAX_TEMPLATE_DEPTH) {
            // Once per load: a template that instances itself several times reaches the limit on every branch.
            context.ErrorOnce(element, "template", "templates nest too deep (a template that contains itself?)");
            return nullptr;
        }
        auto loaded = Template(*templatePath);
        if (!loaded) {
            context.Error(element, "template", loaded.Error());
            return nullptr;
        }
        const ContentNode& templateObject = TemplateObject(**loaded);
        LoadContext::Scope* inner = context.NewScope(outer);  // the template's own ids stay inside it
        context.CurrentScope = inner;
        object = Build(world, templateObject, parent, context, depth + 1);
        // Put back before the null test, so a template that failed to build does not leave later
        // siblings recording their ids in its scope.
        context.CurrentScope = outer;
        if (!object) return nullptr;
        context.SetInstanceScope(object, inner);
        ApplyObjectAttributes(*object, element, context);
    } else {
        object = world.CreateObject(element.AttributeOr("name", "Object"), parent);
        ApplyObjectAttributes(*object, element, context);
    }
    if (const std::string* id = element.Attribute("id")) {
        // A repeated id is reported, yet the later object takes it over. An instance's id goes to
        // the scope around it and an id on the template's root to the inner one, so both can name
        // the same object without a clash.
        if (outer && outer->Ids.count(*id)) context.Error(element, "id", "\"" + *id + "\" is used twice");
        if (outer) outer->Ids[*id] = object;
    }
    // Comes after the id is recorded, so the scope already holds this object while its children
    // and components load.
    BuildContents(world, *object, element, context, depth);
    return object;
}
