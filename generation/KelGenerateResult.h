// KelGenerateResult: what the generation of a package output returns.
#pragma once

enum KelGenerateResult : int {
    kelGenerated = 0,
    kelNoOutput = 7,          // no output chosen and no default output
    kelConditionFailed = 8,   // an output condition did not compile or did not run
    kelMediaDynamic = 9,      // a flash, image, video, audio or binary content has mode dynamic
    kelBinaryPlaced = 10,     // a binary content without yield has a position other than none
    kelTextNotDynamic = 12,   // a text content has mode share or static
};
