#pragma once

// The check that a page runs.
enum class TCheckKind { TabOrder, Spelling, Keys };
