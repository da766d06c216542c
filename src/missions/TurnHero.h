#pragma once

#include "missions/TriggeredAction.h"

// Replaces one hero by another (a transformation): after TurnDelay the old hero leaves the map
// and the new one takes its player. The last event a trigger runs: the queue stops here.
class TurnHero : public TriggeredAction {
public:
    static constexpr const char* TYPE_NAME = "TurnHero";
    static constexpr float CAMERA_DELAY = 0.1f;  // seconds before the camera turns to the new hero

    Ref<::DrawPath> OldDrawPath;
    float TurnDelay = 0.0f;
    Ref<::DrawPath> NewDrawPath;
    TemplateRef EffectPrefab;
    float EffectDelay = 0.0f;
    glm::vec3 Offset{0.0f};

    void Activate() override;
    static void DescribeFields(FieldTable<TurnHero>& table);
};
