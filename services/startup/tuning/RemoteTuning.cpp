/*
 * Runs registered module functions and lets them pull remote values into their own variables.
 * Register fills a list during static initialisation; Apply then sets the current pass and calls
 * the modules, whose readers claim a key before asking the source. Outside Apply there is no pass,
 * so a claim fails and no value is read.
 */
#include "services/startup/tuning/RemoteTuning.h"

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace {

struct Entry {
    std::string name;
    RemoteTuning::Module module;
    RemoteTuning::Phase phase;
};

// Built on first use: modules register from static initialisers in any order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

struct Pass {
    const RemoteTuning::Source* source = nullptr;
    std::set<std::string> keys;
};
// Points at a local of Apply, so it is valid only while the modules run.
Pass* current = nullptr;

// A key read twice in one pass means two modules claim it; the first one keeps it.
bool Claim(const std::string& key) {
    if (!current || !current->source) {
        engine::Log::Error("Remote value {} read outside the start-up pass", key);
        return false;
    }
    // The set belongs to one pass, so the next Apply can claim the same keys again.
    if (!current->keys.insert(key).second) {
        engine::Log::Error("Remote value {} is registered twice; the second is ignored", key);
        return false;
    }
    return true;
}

}  // namespace

bool RemoteTuning::Register(const char* name, Module module, Phase phase) {
    Entries().push_back({name, module, phase});
    return true;
}

void RemoteTuning::Int(const std::string& key, int& target) {
    if (Claim(key) && current->source->getInt) target = current->source->getInt(key, target);
}

void RemoteTuning::Int(const std::string& key, int& target, int fallback) {
    if (Claim(key) && current->source->getInt) target = current->source->getInt(key, fallback);
}

void RemoteTuning::NonNegativeInt(const std::string& key, int& target) {
    if (!Claim(key) || !current->source->getInt) return;
    // The target is written only after the check: with 5 in place, a remote -2 leaves 5.
    const int v = current->source->getInt(key, target);
    if (v < 0) {
        engine::Log::Error("Remote value {} = {} is negative; keeping {}", key, v, target);
        return;
    }
    target = v;
}

void RemoteTuning::Bool(const std::string& key, bool& target) {
    if (Claim(key) && current->source->getBool) target = current->source->getBool(key, target);
}

void RemoteTuning::Float(const std::string& key, float& target) {
    if (Claim(key) && current->source->getFloat) target = current->source->getFloat(key, target);
}

void RemoteTuning::Speed(const std::string& key, float& target) {
    Float(key, target);
    // The negated comparison also catches not-a-number; infinity passes it and needs isfinite. So
    // 0.01 becomes 1 and 0.5 stays.
    if (!(target > 0.01f) || !std::isfinite(target)) target = 1.f;
}

void RemoteTuning::Apply(const Source& source) {
    Pass pass{&source, {}};
    current = &pass;
    // Derived modules run after the Values ones whatever the registration order, so they can build
    // on finished values. A module must not call Register here, as the list is being walked.
    for (Phase phase : {Phase::Values, Phase::Derived})
        for (const Entry& e : Entries())
            if (e.phase == phase) e.module();
    current = nullptr;
}

std::vector<std::string> RemoteTuning::Modules() {
    std::vector<std::string> names;
    for (Phase phase : {Phase::Values, Phase::Derived})
        for (const Entry& e : Entries())
            if (e.phase == phase) names.push_back(e.name);
    return names;
}
