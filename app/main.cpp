#include <cstdio>

#include "engine/core/Object.h"

int main() {
    std::puts("sculpt studio");
    return 0;
}
