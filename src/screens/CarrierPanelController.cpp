/*
 * Shows and hides the promotion preview: Init fills both pictures and activates the object, Clear
 * undoes that, and the authored new-profession sprite is kept between them.
 */
#include "screens/CarrierPanelController.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "units/UniteProperties.h"

void CarrierPanelController::Init(Image* targetUniteImage, UniteProperties* newProfessionUnite, bool hasCarrier) {
    // Returning here leaves a preview that is already shown as it was; only Clear hides it.
    if (!hasCarrier) return;
    Object().SetActive(true);
    Image* next = NewProfessionImage.Get();
    // Saved once, before the first portrait overwrites it, so later calls cannot store a portrait
    // as the default.
    if (next && !_defaultNewProfessionSprite) _defaultNewProfessionSprite = next->Sprite;
    NewProfessionUnite = newProfessionUnite;
    if (Image* own = ThisUniteImage.Get()) own->Sprite = targetUniteImage ? targetUniteImage->Sprite : "";
    if (next && newProfessionUnite) next->Sprite = newProfessionUnite->UniteSpritePath;
}

void CarrierPanelController::Clear() {
    if (Image* own = ThisUniteImage.Get()) own->Sprite.clear();
    if (Image* next = NewProfessionImage.Get(); next && _defaultNewProfessionSprite)
        next->Sprite = *_defaultNewProfessionSprite;
    NewProfessionUnite.Reset();
    Object().SetActive(false);
}

bool CarrierPanelController::IsShown() const { return Object().ActiveSelf(); }

void CarrierPanelController::DescribeFields(FieldTable<CarrierPanelController>& table) {
    table.Field("ThisUniteImage", &CarrierPanelController::ThisUniteImage)
        .Field("NewProfessionImage", &CarrierPanelController::NewProfessionImage);
}
