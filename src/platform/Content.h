#pragma once

#include "platform/ContentNode.h"
#include "platform/LoadContext.h"
#include "platform/Result.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <memory>
#include <string>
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

    // Builds live objects from an <Object> element under parent (nullptr: a scene root).
    // Problems are collected in the context; the object is built as far as it can be.
    SceneObject* Build(World& world, const ContentNode& objectElement, SceneObject* parent, LoadContext& context,
                       int depth = 0);

private:
    void ApplyObjectAttributes(SceneObject& object, const ContentNode& element, LoadContext& context);
    void BuildContents(World& world, SceneObject& object, const ContentNode& element, LoadContext& context, int depth);

    std::vector<std::string> _roots;
    std::map<std::string, std::shared_ptr<const ContentNode>> _cache;
};
