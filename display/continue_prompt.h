#pragma once

// Where the continue prompt shimmers: from the column after
// kContinuePromptColumn on its own row.
inline constexpr int kContinuePromptColumn = 25;
inline constexpr int kContinuePromptRow = 23;
