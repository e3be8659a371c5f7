#include "meta/GameAuctionManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/JsonRead.h"
#include "engine/io/PlayerPrefs.h"

AuctionData& GameAuctionManager::GetAuctionData() {
    if (!loaded_) {
        loaded_ = true;
        std::string text = engine::PlayerPrefs::GetString("AuctionData", "");
        if (!text.empty()) {
            auto json = engine::JsonRead::ParseOrderedLimited(text).value_or(nlohmann::ordered_json());
            if (json.is_object() && json.contains("index") && json["index"].is_number_integer())
                data_.index = json["index"].get<int>();
            else
                engine::Log::Error("AuctionData could not be read");
        }
    }
    return data_;
}

ENGINE_STRUCT(AuctionData, "AuctionData") {
    t.Field("index", &AuctionData::index);
}
ENGINE_TYPE(GameAuctionManager, "GameAuctionManager", engine::Component) {}
