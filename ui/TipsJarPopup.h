#pragma once
// The tips jar popup: the first level it may show on.

class TipsJarPopup {
public:
    static inline int MinLevel = 2;
};
