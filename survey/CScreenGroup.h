// CScreenGroup: a group of screens with its generation settings; the screens
// themselves belong to the questionnaire, the group keeps their positions.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "survey/CObjet.h"

class CGenerationSettings;
class CMarkup;
class CQuestionnaire;

class CScreenGroup : public CObjet {
    KET_DECLARE_CREATABLE(CScreenGroup)
public:
    CScreenGroup();
    CScreenGroup(const CScreenGroup&) = delete;
    CScreenGroup& operator=(const CScreenGroup&) = delete;
    ~CScreenGroup() override;

    // The next ScreenGroup child of the main element, read into a new group
    // that the questionnaire adds, its screens added after it in document
    // order; false when there is none.
    static bool LoadFromXml(CMarkup& xml, CQuestionnaire& questionnaire);

    // Appends a screen position; returns the index it now stands at.
    int32_t AddScreenIndex(int32_t position);

    using CObjet::Serialize;
    // Flag, the settings' record and the screen positions; no version test.
    // Loading appends the positions read.
    void Serialize(CArchiveVersion& ar) override;

    std::vector<int32_t> ScreenIndexes; // positions in the questionnaire's screens
    const std::unique_ptr<CGenerationSettings> Settings;
    CQuestionnaire* Owner = nullptr; // not owned; set when the questionnaire adds it
    bool Flag = false;
};
