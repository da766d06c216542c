/*
 * Gathers the root objects other than the guard's own when it is destroyed, and hands them to the
 * Gone callback.
 */
#include "localization/SingletonGuard.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

void SingletonGuard::OnDestroy() {
    if (!Gone) return;
    SceneObject* ownRoot = &Object();
    while (ownRoot->Parent()) ownRoot = ownRoot->Parent();
    std::vector<Ref<SceneObject>> survivors;
    for (SceneObject* root : GetWorld().Roots())
        if (root != ownRoot) survivors.emplace_back(root);
    Gone(std::move(survivors));
}
