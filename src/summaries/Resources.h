#pragma once
// The pictures of the summary screens live in a static library: their
// resource must be registered once before the first window is made.
void initSummariesResources();
