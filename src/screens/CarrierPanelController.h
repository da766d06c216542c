#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <optional>
#include <string>

class Image;
class UniteProperties;

// The promotion preview inside the unit information panel: the unit's picture beside the picture
// of the profession it is heading for. Before a next profession is learned the new-profession
// picture keeps what the panel was authored with (a placeholder). The preview is this component's
// object.
class CarrierPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "CarrierPanelController";

    Ref<Image> ThisUniteImage;
    Ref<Image> NewProfessionImage;
    Ref<UniteProperties> NewProfessionUnite;  // the next profession's unit record, or none

    // Nothing unless hasCarrier. Otherwise shows the preview: the unit's picture copied from
    // targetUniteImage, and the new profession's portrait when there is one.
    void Init(Image* targetUniteImage, UniteProperties* newProfessionUnite, bool hasCarrier);
    // Empties the unit's picture, puts the authored new-profession picture back and hides the preview.
    void Clear();
    bool IsShown() const;

    static void DescribeFields(FieldTable<CarrierPanelController>& table);

private:
    std::optional<std::string> _defaultNewProfessionSprite;  // remembered on first use
};
