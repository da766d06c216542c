/*
 * Hands the platform's component types to ComponentRegistry, one Register call per type, and keeps
 * no state of its own.
 */
#include "platform/PlatformComponents.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/DragButton.h"
#include "platform/KeyToggle.h"
#include "platform/MeshRenderer.h"
#include "platform/NavAgent.h"
#include "platform/NavMeshSettings.h"
#include "platform/Terrain.h"
#include "platform/Widget.h"

void RegisterPlatformComponents() {
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<KeyToggle>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<NavAgent>();
    ComponentRegistry::Register<NavMeshSettings>();
    ComponentRegistry::Register<Terrain>();
    // NavObstacleArea and NavSurface have no header of their own among the includes, nor do Text,
    // Image and Button below. Their declarations come in through the other headers, so dropping an
    // include that looks unused can break these lines.
    ComponentRegistry::Register<NavObstacleArea>();
    ComponentRegistry::Register<NavSurface>();
    ComponentRegistry::Register<Widget>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<DragButton>();
}
