/*
 * Draws a MinimapPicture inside the widget's rectangle and turns taps and drags on it into camera
 * moves. Tick gathers time and calls Refresh, which builds the picture once and from then on only
 * updates it; Paint reads the picture without changing it. MapRect joins the two directions: Paint
 * places cells and marks by it, and WorldPointAt reads pointer positions back through it. While
 * hidden, the widget does not refresh on ticks, paint or accept presses.
 */
#include "map/presentation/Minimap.h"

#include "map/CameraMove1.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/World.h"

#include <algorithm>

// _shown is set first because ShowChildren reads it.
void Minimap::SetShown(bool shown) {
    _shown = shown;
    Settings::SetInt(SHOWN_SETTING, shown ? 1 : 0);
    ShowChildren();
    _sinceRefresh = REFRESH_SECONDS;  // brought up to date at the next tick
}

void Minimap::Toggle() { SetShown(!_shown); }

// Only the children are switched. The widget's own object is left alone and is held back by the
// _shown tests in Tick, Paint and HitTest.
void Minimap::ShowChildren() {
    for (const auto& child : Object().Children()) child->SetActive(_shown);
}

void Minimap::Start() {
    // The default of 1 shows the minimap to a player who has no saved choice.
    _shown = Settings::GetInt(SHOWN_SETTING, 1) != 0;
    ShowChildren();
}

void Minimap::Tick(float dt) {
    // Without a window nobody looks at it.
    if (!GetWorld().HasScreen() || !_shown) return;
    // With ticks of 0.06 s after a refresh, the next one comes on the fourth (0.24 against 0.2).
    // The surplus is dropped, not carried over.
    _sinceRefresh += dt;
    if (_sinceRefresh < REFRESH_SECONDS) return;
    _sinceRefresh = 0.0f;
    Refresh();
}

void Minimap::Refresh() {
    if (!_built) {
        // Build returns false while there is no ground to draw; _built then stays false and the
        // next refresh tries again.
        _built = _picture.Build(GetWorld());
    } else {
        _picture.Update(GetWorld());
    }
}

UiRect Minimap::MapRect() const {
    UiRect rect = ScreenRect();
    // An empty picture has no proportions to keep, and its zero rows must not reach the division
    // below.
    if (_picture.Empty()) return rect;
    const float inset = 4.0f * UiScale();
    rect = {rect.X + inset, rect.Y + inset, std::max(0.0f, rect.Width - 2 * inset),
            std::max(0.0f, rect.Height - 2 * inset)};
    const float aspect = static_cast<float>(_picture.Columns()) / static_cast<float>(_picture.Rows());
    float width = rect.Width, height = rect.Height;
    // The side with room to spare is shortened. A space of 200 by 100 with a square map gives 100
    // by 100, and the return line moves it 50 to the right to centre it.
    if (width > height * aspect) {
        width = height * aspect;
    } else {
        height = width / aspect;
    }
    return {rect.X + (rect.Width - width) / 2, rect.Y + (rect.Height - height) / 2, width, height};
}

glm::vec2 Minimap::WorldPointAt(const glm::vec2& screenPoint) const {
    const UiRect rect = MapRect();
    // Avoids dividing by zero when the widget is too small to leave any room for the map.
    if (!(rect.Width > 0.0f && rect.Height > 0.0f)) return glm::vec2(0.0f);
    return _picture.WorldPointAt({(screenPoint.x - rect.X) / rect.Width, (screenPoint.y - rect.Y) / rect.Height});
}

void Minimap::MoveCameraTo(const glm::vec2& screenPoint) {
    // Without a built picture there is no origin or size to turn the pointer into a map point.
    if (_picture.Empty()) return;
    CameraMove1* camera = GetWorld().FindFirst<CameraMove1>();
    if (!camera) return;
    camera->LookAt(WorldPointAt(screenPoint));
    _picture.Update(GetWorld());  // the view frame follows at once
}

// Later commands cover earlier ones, so the order is cells, marks, then the camera's frame. One
// command object is reused throughout, and each section must set the fields the one before has
// changed.
void Minimap::Paint(UiDrawList& list) const {
    if (!_shown) return;
    Widget::Paint(list);
    if (_picture.Empty()) return;
    const UiRect rect = MapRect();
    const float cellWidth = rect.Width / static_cast<float>(_picture.Columns());
    const float cellHeight = rect.Height / static_cast<float>(_picture.Rows());
    UiDrawCommand command;
    command.Kind = UiDrawCommand::Kinds::Rect;
    // One rectangle for each run of cells of one colour along a row.
    for (int row = 0; row < _picture.Rows(); ++row) {
        int start = 0;
        // Runs one step past the last column to close the final run; the bounds test comes first,
        // so no cell beyond the row is read. Colours A A B give a rectangle for columns 0 to 1 at
        // column 2, and one for column 2 at column 3.
        for (int column = 1; column <= _picture.Columns(); ++column) {
            if (column < _picture.Columns() && _picture.CellColor(column, row) == _picture.CellColor(start, row))
                continue;
            command.Color = _picture.CellColor(start, row);
            // A hair wider and taller, so no seam shows between rounded pixels.
            command.Rect = {rect.X + static_cast<float>(start) * cellWidth,
                            rect.Y + static_cast<float>(row) * cellHeight,
                            static_cast<float>(column - start) * cellWidth + 0.5f, cellHeight + 0.5f};
            list.Commands.push_back(command);
            start = column;
        }
    }
    const float scale = UiScale();
    for (const MinimapPicture::Mark& mark : _picture.Marks()) {
        float size = MARK_SIZE * scale;
        glm::vec4 frame = MARK_FRAME_COLOR;
        float rounding = 0.0f;
        // At scale 1 a hero is 7 wide, a selected hero 9.8, a mine 9.1 and a castle 12.6. Rounding
        // by half the size makes heroes round, while sites stay square.
        switch (mark.Kind) {
            case MinimapPicture::MarkKinds::Castle: size *= 1.8f; break;
            case MinimapPicture::MarkKinds::Mine: size *= 1.3f; break;
            case MinimapPicture::MarkKinds::Hero: rounding = size / 2; break;
            case MinimapPicture::MarkKinds::SelectedHero:
                size *= 1.4f;
                rounding = size / 2;
                frame = SELECTED_FRAME_COLOR;
                break;
        }
        const glm::vec2 fraction = _picture.FractionOf(mark.At);
        const float x = rect.X + fraction.x * rect.Width, y = rect.Y + fraction.y * rect.Height;
        command.Rect = {x - size / 2, y - size / 2, size, size};
        command.Rounding = rounding;
        command.Kind = UiDrawCommand::Kinds::Rect;
        command.Color = mark.Color;
        list.Commands.push_back(command);
        // The outline uses the same rectangle and rounding and follows the fill, so it lies on top
        // of it.
        command.Kind = UiDrawCommand::Kinds::Frame;
        command.Color = frame;
        command.Thickness = std::max(1.0f, 1.5f * scale);
        list.Commands.push_back(command);
    }
    if (const auto& view = _picture.CameraView()) {
        // Map z grows upwards in the picture while window y grows downwards, so the top left
        // corner pairs the smallest x with the largest z.
        const glm::vec2 topLeft = _picture.FractionOf({view->Min.x, view->Max.y});
        const glm::vec2 bottomRight = _picture.FractionOf({view->Max.x, view->Min.y});
        command.Kind = UiDrawCommand::Kinds::Frame;
        command.Rounding = 0.0f;
        command.Color = VIEW_FRAME_COLOR;
        command.Thickness = std::max(1.0f, 2.0f * scale);
        command.Rect = {rect.X + topLeft.x * rect.Width, rect.Y + topLeft.y * rect.Height,
                        (bottomRight.x - topLeft.x) * rect.Width, (bottomRight.y - topLeft.y) * rect.Height};
        list.Commands.push_back(command);
    }
}

// A hidden minimap claims no point, although its rectangle is still there.
bool Minimap::HitTest(const glm::vec2& point) const { return _shown && Widget::HitTest(point); }

// The press counts as taken even if the camera could not be moved.
bool Minimap::OnPointerDown(const glm::vec2& point) {
    if (!_shown) return false;
    MoveCameraTo(point);
    return true;
}

void Minimap::OnDrag(const glm::vec2& point) { MoveCameraTo(point); }

void Minimap::DescribeFields(FieldTable<Minimap>& table) {
    Widget::DescribeFields(table);
    table.Action("Toggle", &Minimap::Toggle);
}
