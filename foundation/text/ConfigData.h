#pragma once
// The common root of every table row.

struct ConfigData {};
