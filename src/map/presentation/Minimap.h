#pragma once

#include "map/presentation/MinimapPicture.h"
#include "platform/FieldTable.h"
#include "platform/Widget.h"

// The minimap in a corner of the map screen: the MinimapPicture drawn in the widget's rectangle,
// with the camera's view framed. A tap or a drag on it moves the map camera there (the camera
// stops following its hero). Toggle hides and shows it; the choice is kept in the settings as
// "MinimapShown". The picture's fog and marks are brought up to date every REFRESH_SECONDS.
class Minimap : public Widget {
public:
    static constexpr const char* TYPE_NAME = "Minimap";
    static constexpr const char* SHOWN_SETTING = "MinimapShown";
    static constexpr float REFRESH_SECONDS = 0.2f;
    static constexpr float MARK_SIZE = 7.0f;  // reference units: a hero's mark; sites are larger
    static inline const glm::vec4 VIEW_FRAME_COLOR{1.0f, 1.0f, 1.0f, 0.9f};
    static inline const glm::vec4 MARK_FRAME_COLOR{0.05f, 0.04f, 0.03f, 1.0f};
    static inline const glm::vec4 SELECTED_FRAME_COLOR{1.0f, 0.85f, 0.25f, 1.0f};

    bool Shown() const { return _shown; }
    void SetShown(bool shown);
    // Hides a shown minimap and shows a hidden one (the toggle button's action).
    void Toggle();
    const MinimapPicture& Picture() const { return _picture; }
    // The map point (x z) under a window pixel of the minimap.
    glm::vec2 WorldPointAt(const glm::vec2& screenPoint) const;
    // Builds the picture once the scene has its ground, else brings it up to date (the tick does
    // this every REFRESH_SECONDS while a window shows the minimap).
    void Refresh();
    // Moves the map camera to look at the map point under a window pixel of the minimap.
    void MoveCameraTo(const glm::vec2& screenPoint);

    void Start() override;
    void Tick(float dt) override;
    void Paint(UiDrawList& list) const override;
    bool HitTest(const glm::vec2& point) const override;
    bool OnPointerDown(const glm::vec2& point) override;
    void OnDrag(const glm::vec2& point) override;
    static void DescribeFields(FieldTable<Minimap>& table);

    // The part of the widget the map fills, keeping the map's proportions, centred.
    UiRect MapRect() const;

private:
    void ShowChildren();

    MinimapPicture _picture;
    bool _built = false;
    bool _shown = true;
    float _sinceRefresh = REFRESH_SECONDS;  // the first tick builds the picture
};
