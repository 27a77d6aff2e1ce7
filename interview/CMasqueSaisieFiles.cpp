// CMasqueSaisie: interview files. One walk over the interview record serves
// both directions (SerializeFields keeps one order). The record's own tests
// are strict ("above 500"), its bools are one byte and its counts int32; the
// nested records keep their own forms.
//
// Loading reads into a fresh interview and takes what it read only once the
// record is whole and its response tree holds together, so a refused file
// changes nothing. The end of the file is accepted only where the format
// leaves it open: before the two texts that files above 502 may end with, and
// after the last item. The platform archive works on memory, so a file is
// read or written whole, from or at its current position.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interview/CInterviewFileException.h"
#include "interview/CMasqueSaisie.h"
#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "platform/Format.h"
#include "platform/IntMath.h"
#include "survey/ArchiveFields.h"
#include "survey/CGenerationSettings.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "survey/CScreenGroup.h"
#include "survey/CSemiOpen.h"
#include "survey/ModuleStrings.h"

namespace {

using Cause = CInterviewFileException::Cause;

// The record's items after 4.02 come in strictly above these versions.
constexpr int32_t kVersionField53 = 500;
constexpr int32_t kVersionIdentity = 501; // GUID, last results, call count and setting
constexpr int32_t kVersionBrowser = 502;  // browser texts and the two closing texts
// The GUID's text form: braces around 36 characters.
constexpr int kGuidCoreLength = 36;
constexpr UINT kFileBlock = 4096;

int32_t SurveyVersion(const CQuestionnaire& survey) {
    return AddWrap(MulWrap(survey.MajorVersion, 100), survey.MinorVersion);
}

// The interview record's own bool form: one byte, any value but 0 is true.
void SerializeByteBool(CArchiveVersion& ar, bool& v) {
    if (ar.IsStoring()) {
        ar << uint8_t(v ? 1 : 0);
        return;
    }
    uint8_t b;
    ar >> b;
    v = b != 0;
}

// Every field the record carries besides the tree and the semi-open answers,
// each passed with its counterpart in the other interview.
template <class Op>
void ForEachRecordField(CMasqueSaisie& a, CMasqueSaisie& b, Op op) {
    op(a.m_screenGroup, b.m_screenGroup);
    op(a.m_nSeed, b.m_nSeed);
    op(a.m_started, b.m_started);
    op(a.m_field5, b.m_field5);
    op(a.m_field6, b.m_field6);
    op(a.m_languageFamily, b.m_languageFamily);
    op(a.m_lcid, b.m_lcid);
    op(a.m_ipAddress, b.m_ipAddress);
    op(a.m_startTime, b.m_startTime);
    op(a.m_endTime, b.m_endTime);
    op(a.m_field12, b.m_field12);
    op(a.m_field13, b.m_field13);
    op(a.m_field14, b.m_field14);
    op(a.m_callId, b.m_callId);
    op(a.m_field16, b.m_field16);
    op(a.m_field17, b.m_field17);
    op(a.m_field24, b.m_field24);
    op(a.m_quotas, b.m_quotas);
    op(a.m_quotasToDo, b.m_quotasToDo);
    op(a.m_field30, b.m_field30);
    op(a.m_field31, b.m_field31);
    op(a.m_lastResult, b.m_lastResult);
    op(a.m_lastSubResult, b.m_lastSubResult);
    op(a.m_field36, b.m_field36);
    op(a.m_field37, b.m_field37);
    op(a.m_field38, b.m_field38);
    op(a.m_versionId, b.m_versionId);
    op(a.m_keyInSession, b.m_keyInSession);
    op(a.m_field53, b.m_field53);
    op(a.m_guid, b.m_guid);
    op(a.m_callCount, b.m_callCount);
    op(a.m_interviewSetting, b.m_interviewSetting);
    op(a.m_field57, b.m_field57);
    op(a.m_browserIdentity, b.m_browserIdentity);
    op(a.m_browserResolution, b.m_browserResolution);
    op(a.m_browserCapabilities, b.m_browserCapabilities);
}

CQuestion* QuestionByID(CQuestionnaire& survey, int32_t id) {
    int index = -1;
    if (!survey.FindQuestionIndexByID(id, &index) || index < 0 ||
        static_cast<size_t>(index) >= survey.Questions.size())
        return nullptr;
    return survey.Questions[static_cast<size_t>(index)];
}

const CGenerationSettings* SettingsOf(const CObjet* group) {
    const auto* g = dynamic_cast<const CScreenGroup*>(group);
    return g ? g->Settings.get() : nullptr;
}

// One pass of the interview record over one interview, in the archive's
// direction. Loading targets a fresh interview, never the caller's.
class RecordWalk {
public:
    RecordWalk(CArchiveVersion& ar, CMasqueSaisie& saisie)
        : m_ar(ar), m_s(saisie), m_survey(*saisie.m_pQuestionnaire), m_storing(ar.IsStoring()) {}

    void Run() {
        Header();
        SerializeFields(m_ar, m_s.m_started, m_s.m_field6, m_s.m_languageFamily, m_s.m_ipAddress, m_s.m_startTime,
                        m_s.m_endTime);
        Responses();
        SerializeFields(m_ar, m_s.m_field24);
        SemiOpens();
        SerializeFields(m_ar, m_s.m_field30, m_s.m_field31, m_s.m_field5, m_s.m_field13, m_s.m_lcid, m_s.m_quotas,
                        m_s.m_callId, m_s.m_field36, m_s.m_quotasToDo, m_s.m_field37, m_s.m_field38,
                        m_s.m_versionId);
        m_s.m_keyInSession.Serialize(m_ar);
        SerializeFields(m_ar, m_s.m_field14);
        ScreenGroup();
        const int32_t version = m_ar.m_nVersion;
        if (version > kVersionField53) SerializeFields(m_ar, m_s.m_field53);
        if (version > kVersionIdentity) {
            Guid();
            SerializeFields(m_ar, m_s.m_lastResult, m_s.m_lastSubResult, m_s.m_callCount, m_s.m_interviewSetting);
        }
        if (version > kVersionBrowser) {
            SerializeByteBool(m_ar, m_s.m_field57);
            SerializeFields(m_ar, m_s.m_browserIdentity, m_s.m_browserResolution, m_s.m_browserCapabilities);
            SerializeByteBool(m_ar, m_s.m_field12);
            // Two texts that only other writers add; the file may end before them.
            if (!m_storing && m_ar.GetRemaining() > 0) m_ar >> m_s.m_field16 >> m_s.m_field17;
        }
    }

private:
    // Items 1 and 2: the version marker above 402, then the interview number.
    void Header() {
        if (!m_storing) {
            m_s.m_nSeed = m_ar.ReadVersionMarker();
            // Only the marker of INT_MIN negates to a negative version.
            if (m_ar.m_nVersion < 0) throw CInterviewFileException(Cause::BadVersion);
            // An unmarked file was written at the survey's version when that
            // is below 402: its records read back at that version.
            const int32_t own = SurveyVersion(m_survey);
            if (m_ar.m_nVersion == CArchiveVersion::kUnmarkedVersion && own >= 0 && own < m_ar.m_nVersion)
                m_ar.m_nVersion = own;
            return;
        }
        m_ar.m_nVersion = SurveyVersion(m_survey);
        // Unmarked, a negative number would read back as a marker.
        if (m_ar.m_nVersion <= CArchiveVersion::kUnmarkedVersion && m_s.m_nSeed < 0)
            throw CInterviewFileException(Cause::UnmarkedNegative);
        m_ar.WriteVersionMarker();
        m_ar << m_s.m_nSeed;
    }

    // Items 9 and 11: an int32 count, then each element's own record, read
    // into a new T; storing refuses an element that is not a T.
    template <class T, class Each>
    void Elements(CObArray& elements, Each each) {
        if (m_storing) {
            m_ar << int32_t(elements.GetSize());
            for (CObject* ob : elements) {
                auto* element = dynamic_cast<T*>(ob);
                if (!element) throw CInterviewFileException(Cause::MissingRecord);
                each(*element);
            }
            return;
        }
        int32_t count;
        m_ar >> count;
        if (count < 0) throw CInterviewFileException(Cause::BadCount);
        for (int32_t i = 0; i < count; ++i) {
            // The slot first, so that the element is owned before it reads.
            const int at = elements.Add(nullptr);
            auto* element = new T;
            elements[at] = element;
            each(*element);
        }
    }

    // Records go directly, with the survey that resolves their question.
    void Responses() {
        Elements<CReponse>(m_s.m_responses, [this](CReponse& record) { record.Serialize(m_ar, m_survey); });
    }

    // An answer's owner is the question of its ID: set before it is written
    // (its record looks through the owner) when it has none, and once read.
    void SemiOpens() {
        Elements<CSemiOpen>(m_s.m_semiOpens, [this](CSemiOpen& answer) {
            if (m_storing && !answer.Owner) answer.Owner = QuestionByID(m_survey, answer.QuestionID);
            answer.Serialize(m_ar);
            if (!m_storing) answer.Owner = QuestionByID(m_survey, answer.QuestionID);
        });
    }

    // Item 19: field 2 travels as the ID of its group's settings, and comes
    // back as the first unflagged group whose settings hold that ID (0 when
    // none does, and for 0).
    void ScreenGroup() {
        const auto& groups = m_survey.ScreenGroups;
        int32_t id = -1;
        if (m_storing) {
            const int32_t index = m_s.m_screenGroup;
            if (index >= 0 && static_cast<size_t>(index) < groups.size())
                if (const CGenerationSettings* settings = SettingsOf(groups[static_cast<size_t>(index)]))
                    id = settings->ID;
            m_ar << id;
            return;
        }
        m_ar >> id;
        m_s.m_screenGroup = 0;
        if (id == 0) return;
        for (size_t i = 0; i < groups.size(); ++i) {
            const auto* group = dynamic_cast<const CScreenGroup*>(groups[i]);
            const CGenerationSettings* settings = SettingsOf(groups[i]);
            if (group && !group->Flag && settings && settings->ID == id) {
                m_s.m_screenGroup = static_cast<int32_t>(i);
                return;
            }
        }
    }

    // Item 21's GUID: its text form; read back from the 36 characters after an
    // opening brace, whatever follows them. Any other text keeps the GUID.
    void Guid() {
        CString text;
        if (m_storing) text = m_s.m_guid.ToString();
        SerializeFields(m_ar, text);
        if (m_storing || text.GetLength() < kGuidCoreLength || text[0] != u'{') return;
        CGuid guid;
        if (guid.FromString(u'{' + text.Mid(1, kGuidCoreLength) + u'}')) m_s.m_guid = guid;
    }

    CArchiveVersion& m_ar;
    CMasqueSaisie& m_s;
    CQuestionnaire& m_survey;
    const bool m_storing;
};

// A tree read from a file holds together when it is a forest in pre-order:
// each record's parent is the innermost earlier record whose subtree holds it,
// each subtree ends within its parent's (and the tree), and every link and
// reference names a record of the tree or -1.
void CheckTree(const CObArray& records) {
    const int count = records.GetSize();
    struct Open {
        int record;
        int64_t last;
    };
    std::vector<Open> open;
    for (int i = 0; i < count; ++i) {
        const auto& r = *static_cast<const CReponse*>(records[i]);
        while (!open.empty() && open.back().last < i) open.pop_back();
        const int parent = open.empty() ? -1 : open.back().record;
        if (r.Parent != parent) throw CInterviewFileException(Cause::BadParent, i);
        const int64_t limit = open.empty() ? count - 1 : open.back().last;
        const int64_t last = int64_t(i) + r.DescendantCount;
        if (r.DescendantCount < 0 || last > limit) throw CInterviewFileException(Cause::BadDescendants, i);
        if (r.LinkTarget < -1 || r.LinkTarget >= count) throw CInterviewFileException(Cause::BadLinkTarget, i);
        if (r.RecordRef < -1 || r.RecordRef >= count) throw CInterviewFileException(Cause::BadRecordRef, i);
        if (r.DescendantCount > 0) open.push_back(Open{i, last});
    }
}

// Runs one file operation: true when it ran through; otherwise false, with
// the exception's message (the file named when the exception knows none) or
// the module's text for an error outside the framework's kinds.
template <class F>
bool RunFileOperation(CMasqueSaisie& saisie, const CString& fileName, F&& operation) {
    try {
        operation();
        return true;
    } catch (CArchiveException& e) {
        if (e.m_strFileName.IsEmpty()) e.m_strFileName = fileName;
        saisie.m_errorText = e.GetErrorMessage(CMasqueSaisie::kMaxErrorMessage);
    } catch (const CException& e) {
        saisie.m_errorText = e.GetErrorMessage(CMasqueSaisie::kMaxErrorMessage);
    } catch (...) {
        saisie.m_errorText = LoadModuleString(kUnexpectedFileErrorString);
    }
    return false;
}

// Opens the file, or records why it cannot be opened.
bool OpenFile(CMasqueSaisie& saisie, CFile& file, const CString& name, UINT flags) {
    CFileException error;
    if (file.Open(name, flags, &error)) return true;
    saisie.m_errorText = error.GetErrorMessage(CMasqueSaisie::kMaxErrorMessage);
    return false;
}

CString InterviewFileName(const CString& folder, int number, bool forBrv, bool withExtension) {
    CString name = FormatText(u"%sIntvw%d", folder, AbsWrap(number));
    if (forBrv) name += u"_ToBRV";
    if (withExtension) name += u".dat";
    return name;
}

} // namespace

void CMasqueSaisie::Serialize(CArchiveVersion& ar) {
    if (!m_pQuestionnaire) throw CInterviewFileException(Cause::NoSurvey);
    if (ar.IsStoring()) {
        RecordWalk(ar, *this).Run();
        return;
    }
    CMasqueSaisie next;
    next.m_pQuestionnaire = m_pQuestionnaire;
    // Items the file's version lacks keep their values.
    ForEachRecordField(*this, next, [](const auto& from, auto& to) { to = from; });
    RecordWalk(ar, next).Run();
    CheckTree(next.m_responses);
    ForEachRecordField(*this, next, [](auto& a, auto& b) { std::swap(a, b); });
    std::swap(m_responses, next.m_responses);
    std::swap(m_semiOpens, next.m_semiOpens);
    // next deletes the previous records and answers.
}

void CMasqueSaisie::GetInterviewFileName(CString& name, bool withExtension, int number, bool forBrv) const {
    name = InterviewFileName(m_dataFolder, number == 0 ? m_nSeed : number, forBrv, withExtension);
}

bool CMasqueSaisie::SaveInterview(int number) {
    CString name;
    GetInterviewFileName(name, false, number, false);
    CFile file;
    if (!OpenFile(*this, file, name, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return false;
    if (!SaveToFile(file)) return false;
    return RunFileOperation(*this, name, [&] { file.Close(); });
}

bool CMasqueSaisie::SaveToFile(CFile& file) {
    return RunFileOperation(*this, file.GetFilePath(), [&] {
        CArchiveVersion ar;
        Serialize(ar);
        ar.Close();
        std::string_view bytes = ar.GetStoredBytes();
        while (!bytes.empty()) {
            const auto block = static_cast<UINT>(std::min<size_t>(bytes.size(), kFileBlock));
            file.Write(bytes.data(), block);
            bytes.remove_prefix(block);
        }
    });
}

bool CMasqueSaisie::LoadPartialInterview(int first, int second, int third, bool withExtension) {
    CString name = FormatText(u"%sPIntvw-%d-%d-%d", m_dataFolder, first, second, third);
    if (withExtension) name += u".dat";
    return LoadFromFileName(name);
}

bool CMasqueSaisie::LoadInterview(int number, bool withExtension) {
    return LoadFromFileName(InterviewFileName(m_dataFolder, number, false, withExtension));
}

bool CMasqueSaisie::LoadFromFileName(const CString& name) {
    CFile file;
    if (!OpenFile(*this, file, name, CFile::modeRead | CFile::shareExclusive)) return false;
    const bool loaded = LoadFromFile(file);
    file.Abort(); // nothing was written: closing cannot lose anything
    return loaded;
}

bool CMasqueSaisie::LoadFromFile(CFile& file) {
    return RunFileOperation(*this, file.GetFilePath(), [&] {
        std::string bytes;
        if (file.IsSeekable()) {
            const uint64_t length = file.GetLength(), at = file.GetPosition();
            if (at < length) bytes.reserve(static_cast<size_t>(length - at));
        }
        char block[kFileBlock];
        for (UINT n = kFileBlock; n == kFileBlock;) {
            n = file.Read(block, kFileBlock);
            bytes.append(block, n);
        }
        CArchiveVersion ar(std::move(bytes));
        Serialize(ar);
        ar.Close();
    });
}
