// The package model's numbered kinds (content types, positions, resource modes,
// property types) and their names as the descriptor writes them; the resource
// modes also with their folder names.
#pragma once

#include <cstdint>

#include "platform/CString.h"

enum KelContentType : int32_t {
    kelContentFlash = 0,
    kelContentCss = 1,
    kelContentHtml = 2,
    kelContentJavascript = 3,
    kelContentImage = 4,
    kelContentText = 5,
    kelContentBinary = 6,
    kelContentVideo = 7,
    kelContentAudio = 8,
};

enum KelContentPosition : int32_t {
    kelPositionNone = 0,
    kelPositionHead = 1,
    kelPositionPlaceholder = 2,
    kelPositionFoot = 3,
};

enum KelResourceMode : int32_t {
    kelModeDynamic = 0,
    kelModeShare = 1,
    kelModeStatic = 2,
};

enum KelPropertyType : int32_t {
    kelPropertyString = 0,
    kelPropertyNumber = 1,
    kelPropertyColor = 2,
    kelPropertyBoolean = 3,
    kelPropertyFile = 4,
    kelPropertyQuestion = 5,
};

// Each gives the empty text for a number outside its kind.
CString KelContentTypeName(int type);
CString KelContentPositionName(int position);
CString KelResourceModeName(int mode);
// The folder under "Resources/" that keeps a mode's files in a folder package:
// "Dynamic", "Share", "Static" (found without regard to case, this spelling first).
CString KelResourceModeFolder(int mode);
CString KelPropertyTypeName(int type);

// The first number, counting up from 0, whose name equals the text exactly;
// the default when none does.
int KelNumberOfName(CString (*nameOf)(int), const CString& text, int defaultValue);
