// The text the program prints: usage, the quick list of keys and the catalogue listing.
#pragma once

void DisplayUsage();
void QuickFlags();
void DisplayFlags();
