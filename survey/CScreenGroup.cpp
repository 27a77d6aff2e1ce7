// CScreenGroup: the ScreenGroup reader and the group's record.
#include "survey/CScreenGroup.h"

#include <memory>

#include "survey/ArchiveFields.h"
#include "survey/CEcran.h"
#include "survey/CGenerationSettings.h"
#include "survey/CMarkup.h"
#include "survey/CQuestionnaire.h"
#include "survey/XmlReading.h"

// Reads a screen group from XML and carries its record to and from an archive. The questionnaire
// takes ownership of the group and of each screen before the screen's content is read; the group
// stores only positions in the questionnaire's screen list, so those positions must stay valid as
// long as the group uses them.
KET_IMPLEMENT_CREATABLE(CScreenGroup, CObjet, 1)

CScreenGroup::CScreenGroup() : Settings(std::make_unique<CGenerationSettings>()) {}

CScreenGroup::~CScreenGroup() = default;

int32_t CScreenGroup::AddScreenIndex(int32_t position) {
    ScreenIndexes.push_back(position);
    return static_cast<int32_t>(ScreenIndexes.size()) - 1;
}

bool CScreenGroup::LoadFromXml(CMarkup& xml, CQuestionnaire& questionnaire) {
    return IntoChild(xml, u"ScreenGroup", [&] {
        auto group = std::make_unique<CScreenGroup>();
        CGenerationSettings& settings = *group->Settings;
        GetAttribInt(xml, u"ID", 0, &settings.ID);
        GetAttribString(xml, u"Name", &settings.Name);
        settings.Flag = true;
        settings.LoadFromXml(xml);
        CScreenGroup& added = *group;
        const int32_t groupIndex = questionnaire.AddScreenGroup(&added);
        // Released only after the add, so the group is still freed if growing the list throws.
        group.release();
        IntoChild(xml, u"Screens", [&] {
            // Each screen enters its own element.
            while (xml.FindChildElem(u"Screen")) {
                auto screen = std::make_unique<CEcran>();
                CEcran& read = *screen;
                const int32_t position = questionnaire.AddScreen(&read);
                screen.release();
                added.AddScreenIndex(position);
                // The link runs both ways: the group lists the screen's position, and the screen
                // holds the group's index, known because the group was added first.
                read.GroupIndex = groupIndex;
                read.LoadFromXml(xml);
            }
        });
    });
}

void CScreenGroup::Serialize(CArchiveVersion& ar) {
    // Only 1 reads as true.
    int32_t flag = Flag ? 1 : 0;
    SerializeFields(ar, flag);
    Flag = flag == 1;
    Settings->Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(ScreenIndexes.size());
        for (int32_t position : ScreenIndexes) ar << position;
        return;
    }
    int32_t count;
    ar >> count;
    if (count <= 0) return;
    // Checked before reserving, so that a false count fails early. The 64-bit product matters:
    // 0x40000000 * 4 would wrap to 0 in 32 bits.
    ar.Require(uint64_t(count) * 4);
    ScreenIndexes.reserve(ScreenIndexes.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t position;
        ar >> position;
        ScreenIndexes.push_back(position);
    }
}
