/*
 * Copies the gold and the day into two text widgets when Reload is called; nothing here refreshes
 * them by itself.
 */
#include "screens/ResourcesPanelController.h"

#include "platform/Widget.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <string>

void ResourcesPanelController::Reload() {
    MainController* main = MainController::CurrentMainController.Get();
    // Without a running game both texts keep their last values.
    if (!main) return;
    if (Text* money = MoneyText.Get()) {
        // Without a human player only the gold text stays as it was.
        if (PlayerController* user = main->UserPlayerController.Get()) money->Value = std::to_string(user->Gold());
    }
    if (Text* days = DaysText.Get()) days->Value = std::to_string(main->Day);
}

void ResourcesPanelController::DescribeFields(FieldTable<ResourcesPanelController>& table) {
    table.Field("MoneyText", &ResourcesPanelController::MoneyText)
        .Field("DaysText", &ResourcesPanelController::DaysText);
}
