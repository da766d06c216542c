#include "localization/LocalizationComponents.h"

#include "localization/AudioManager.h"
#include "localization/LanguagesController.h"
#include "localization/UiTextLocalization.h"

#include "platform/AudioSource.h"
#include "platform/ComponentRegistry.h"
#include "platform/TextLookup.h"

void RegisterLocalizationComponents() {
    ComponentRegistry::Register<AudioManager>();
    ComponentRegistry::Register<LanguagesController>();
    ComponentRegistry::Register<UiTextLocalization>();
    AudioDevice::SetSoundsSwitch(&AudioManager::SoundsAllowed);
    TextLookup::Install(&LanguagesController::LocalText);
}
