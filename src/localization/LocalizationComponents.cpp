/*
 * Makes the language and sound component types known to the registry, then hands two static
 * functions to the platform: AudioManager answers for sound levels and LanguagesController for
 * text lookups. Platform code can thus use the settings and translations through function pointers
 * alone.
 */
#include "localization/LocalizationComponents.h"

#include "localization/AudioManager.h"
#include "localization/BackgroundMusic.h"
#include "localization/EffectSounds.h"
#include "localization/HeroSounds.h"
#include "localization/LangDropdown.h"
#include "localization/LanguagesController.h"
#include "localization/UiSounds.h"
#include "localization/UiTextLocalization.h"

#include "platform/AudioSource.h"
#include "platform/ComponentRegistry.h"
#include "platform/TextLookup.h"

void RegisterLocalizationComponents() {
    ComponentRegistry::Register<AudioManager>();
    ComponentRegistry::Register<BackgroundMusic>();
    ComponentRegistry::Register<EffectSounds>();
    ComponentRegistry::Register<HeroSounds>();
    ComponentRegistry::Register<LangDropdown>();
    ComponentRegistry::Register<LanguagesController>();
    ComponentRegistry::Register<UiSounds>();
    ComponentRegistry::Register<UiTextLocalization>();
    // The level that AudioPlayer::Play checks before starting a clip is answered through this
    // function.
    AudioDevice::SetLevels(&AudioManager::LevelOf);
    TextLookup::Install(&LanguagesController::LocalText);
}
