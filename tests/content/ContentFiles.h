#pragma once
// Access to the built content root for the content checks.

#include <cstdint>
#include <string>
#include <vector>

class SPXFile;

namespace contentfiles {

// The built content root (the build's "content" folder).
std::string root();
std::string path(const std::string& relative);
bool exists(const std::string& relative);
bool readBytes(const std::string& relative, std::vector<uint8_t>& out);
std::string readText(const std::string& relative);
// Reads a sprite file; false with a message when it is missing or broken.
bool readSprite(const std::string& relative, SPXFile& file, std::string& error);
// Decodes a picture; false when it is missing or not a picture.
bool decodePicture(const std::string& relative, int& width, int& height);
bool decodePicture(const std::string& relative, int& width, int& height, std::vector<uint8_t>& rgba);

} // namespace contentfiles
