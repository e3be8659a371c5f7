/*
 * Turns a folder tree of .json templates into two price lists. The paths are gathered and sorted
 * first, then each file adds one video entry and one coin entry, so both lists hold the same ids
 * in the same order.
 */
#include "services/unlocks/NewDecorationUnlockData.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

void NewDecorationUnlockData::AddData(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    rvLock.clear();
    coinLock.clear();
    std::vector<fs::path> templates;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") templates.push_back(it->path());
    // A failed walk is only logged: the templates found before the error are still priced.
    if (ec)
        engine::Log::Error("The decoration templates in {} could not all be read: {}", folder.string(),
                           ec.message());
    // The file system lists in no set order; the price lists should not change between runs.
    std::sort(templates.begin(), templates.end());
    for (const fs::path& t : templates) {
        const std::string name = t.stem().string();
        engine::Log::Error("{}", name);
        std::string id = name;
        // The unsigned char parameter matters because std::tolower is undefined for negative
        // values other than EOF. A file "Chair_A.json" gives the id "chair_a".
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
        UnlockManager::Unlock rv;
        rv.id = id;
        rv.pricing = UnlockManager::Pricing(Currency::RewardedVideo, 1);
        rvLock.push_back(rv);
        UnlockManager::Unlock coin;
        coin.id = id;
        coin.pricing = UnlockManager::Pricing(Currency::Coin, 5);
        coinLock.push_back(coin);
    }
}
