/*
 * Owns a holder object for its lifetime and builds the template beneath it, so destroying the
 * holder takes the copy along.
 */
#include "screens/TemplateCopy.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

TemplateCopy::TemplateCopy(World& world, const std::string& path)
    : _world(world), _holder(world.CreateObject("Template copy")) {
    // This must come before Instantiate, or the copy would be built under an active parent.
    _holder->SetActive(false);
    auto built = _world.Instantiate(path, _holder);
    if (built)
        _root = *built;
    else
        Log::Warning("cannot read template \"" + path + "\": " + built.Error());
}

TemplateCopy::~TemplateCopy() { _world.Destroy(_holder); }
