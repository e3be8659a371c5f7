#pragma once
// PNG/JPG encode and decode of RGBA8 pixels (top row first) for Texture2D, over engine/io/Image.

#include <cstdint>
#include <span>
#include <vector>

namespace engine::render_detail {

std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height);
std::vector<uint8_t> EncodeJpg(const uint8_t* rgba, int width, int height, int quality);
// False on undecodable data; out is RGBA8.
bool DecodeImage(std::span<const uint8_t> bytes, std::vector<uint8_t>& out, int& width, int& height);

}  // namespace engine::render_detail
