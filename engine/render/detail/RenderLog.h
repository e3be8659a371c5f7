#pragma once
// Logging seam for the render folder: the engine log once it is there, stderr before that.

#include <fmt/format.h>

#if __has_include("engine/core/Log.h")
#include "engine/core/Log.h"
#define RENDER_WARN(...) ::engine::Log::Warning(__VA_ARGS__)
#define RENDER_ERROR(...) ::engine::Log::Error(__VA_ARGS__)
#define RENDER_INFO(...) ::engine::Log::Info(__VA_ARGS__)
#else
#include <cstdio>
#define RENDER_WARN(...) ::fmt::print(stderr, "Warning: {}\n", ::fmt::format(__VA_ARGS__))
#define RENDER_ERROR(...) ::fmt::print(stderr, "Error: {}\n", ::fmt::format(__VA_ARGS__))
#define RENDER_INFO(...) ((void)0)
#endif
