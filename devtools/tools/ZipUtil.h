#pragma once
// Archive helpers the tools once planned; the content pack is zipped by the build instead, so these stay
// empty.

#include <string>
#include <vector>

class ZipUtil {
public:
    static void Unzip(const std::string& /*archive*/, const std::string& /*folder*/) {}
    static void Zip(const std::string& /*archive*/, const std::vector<std::string>& /*files*/) {}
    static const char* ZipDirectoryContents(const std::string& /*archive*/, const std::string& /*folder*/) {
        return nullptr;
    }
};
