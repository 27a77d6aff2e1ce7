// EngineErrorCode: Compile's own result codes, beside the generation codes
// (KelGenerateResult) that it passes on.
#pragma once

enum EngineErrorCode : int {
    engineNoError = 0,
    engineNoSurvey = -1,         // no survey loaded
    engineNoPackage = -2,        // no package loaded
    engineScriptError = -3,      // a template or inline expression did not compile
    enginePropertyNotFound = -4, // a script named a property the package lacks
    engineContentNotFound = -5,  // a script named a content the chosen output lacks
    engineInfiniteLoop = -6,     // text passes nested too deep
};
