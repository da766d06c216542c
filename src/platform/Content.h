#pragma once

#include "platform/ContentNode.h"
#include "platform/LoadContext.h"
#include "platform/Result.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class SceneObject;
class World;

// The content folders and the templates read from them. A resource path such as
// "Prefabs/BattleScenes/RoadBattleScene1" names content/Prefabs/BattleScenes/RoadBattleScene1.xml;
// pictures name a .svg or .png file and sounds a .wav or .ogg file the same way. Extra folders
// (--content-dir) are searched first.
class Content {
public:
    explicit Content(std::vector<std::string> roots) : _roots(std::move(roots)) {}

    const std::vector<std::string>& Roots() const { return _roots; }
    // The file of a resource path with one of the endings, first found; empty when none.
    std::string Resolve(const std::string& resourcePath, const std::vector<std::string>& endings) const;
    std::string ResolvePicture(const std::string& resourcePath) const {
        return Resolve(resourcePath, {".svg", ".png"});
    }
    std::string ResolveSound(const std::string& resourcePath) const { return Resolve(resourcePath, {".wav", ".ogg"}); }
    // A raw data file shipped with the game (language files): content/<relativePath>.
    std::string RawDataPath(const std::string& relativePath) const;

    // The parsed template (cached after the first read), or why it cannot be had.
    Result<std::shared_ptr<const ContentNode>> Template(const std::string& resourcePath);
    Result<std::shared_ptr<const ContentNode>> Scene(const std::string& sceneName);

    // The most objects one load (a scene, or one template instantiated) may create. The largest
    // shipped load, the Mission1 scene, makes about 3,900 objects and the largest template 166;
    // 50,000 leaves room for maps ten times as big, while a template that instances itself two
    // or more times (2^16 objects and more under the nesting limit) is refused before any is made.
    static constexpr std::size_t MAX_OBJECTS_PER_LOAD = 50000;

    // How many objects Build would create from this <Object> element, templates expanded as
    // Build expands them; any count above `limit` is returned as limit + 1.
    std::size_t CountObjects(const ContentNode& objectElement, std::size_t limit);

    // Builds live objects from an <Object> element under parent (nullptr: a scene root).
    // Problems are collected in the context; the object is built as far as it can be.
    SceneObject* Build(World& world, const ContentNode& objectElement, SceneObject* parent, LoadContext& context,
                       int depth = 0);

private:
    // Counts of template objects already expanded at a nesting depth.
    using CountMemo = std::map<std::pair<const ContentNode*, int>, std::size_t>;
    std::size_t CountObjects(const ContentNode& element, std::size_t limit, int depth, CountMemo& memo);
    void ApplyObjectAttributes(SceneObject& object, const ContentNode& element, LoadContext& context);
    void BuildContents(World& world, SceneObject& object, const ContentNode& element, LoadContext& context, int depth);

    std::vector<std::string> _roots;
    std::map<std::string, std::shared_ptr<const ContentNode>> _cache;
};
