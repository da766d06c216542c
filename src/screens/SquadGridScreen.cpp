/*
 * Finds the nearest screen by walking up the parents; dynamic_cast is needed because the interface
 * isn't itself a Component.
 */
#include "screens/SquadGridScreen.h"

#include "platform/SceneObject.h"

SquadGridScreen* SquadGridScreen::Of(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent())
        for (const auto& component : at->Components())
            if (auto* screen = dynamic_cast<SquadGridScreen*>(component.get())) return screen;
    return nullptr;
}
