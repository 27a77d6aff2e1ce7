// KelGenerator: output choice and the rendering of each content type.
//
// Every failing case of a content (9, 10, 12) is known from its type, mode,
// position and yield before anything of it is written, so a content renders
// straight into the text its position names and a failure leaves that text
// as the earlier contents made it. Contents of position none still render
// (their scripts run, their errors reach the host) into a scratch text that
// is dropped.
#include "generation/KelGenerator.h"

#include <string_view>
#include <vector>

#include "generation/KelHtmlTemplates.h"
#include "generation/SurveyOutputConditions.h"
#include "survey/CElement.h"

namespace {

using kel_html::AppendTemplate;

void AppendAttributes(CString& out, const CKelControlContent& content, CMasqueSaisie* interview, int startPosition,
                      CElement* element, const CString& excludedName) {
    CString value;
    for (const auto& [name, text] : content.m_attributes) {
        if (name.CompareNoCase(excludedName) == 0) continue;
        value = text;
        CKelControl::ExpandText(value, interview, startPosition, element, 0);
        AppendTemplate(out, kel_html::kAttribute, {name.view(), value.view()});
    }
}

bool IsLinkedMode(int mode) { return mode == kelModeShare || mode == kelModeStatic; }

// State of one generation: where the texts go and what the passes are run for.
class OutputRenderer {
public:
    OutputRenderer(const CKelControl& package, CMasqueSaisie* interview, int startPosition, CElement* element,
                   const CString& resourceBase, CString& head, CString& placeholder, CString& foot)
        : m_package(package), m_interview(interview), m_startPosition(startPosition), m_element(element),
          m_resourceBase(resourceBase), m_head(head), m_placeholder(placeholder), m_foot(foot) {}

    KelGenerateResult Render(const CKelControlContent& content);
    KelGenerateResult RenderMedia(const CKelControlContent& content, std::u16string_view tag);

private:
    // The text the position appends to; any position but head, placeholder
    // and foot renders into the dropped scratch text.
    CString& Target(int position);
    void AppendExpanded(CString& out, const CString& text);
    CString Attributes(const CKelControlContent& content, const CString& excludedName);
    CString DynamicText(const CKelControlContent& content);
    CString Url(const CKelControlContent& content);
    void RenderCss(const CKelControlContent& content, CString& out);
    void RenderHtml(const CKelControlContent& content, CString& out);
    void RenderJavascript(const CKelControlContent& content, CString& out);

    const CKelControl& m_package;
    CMasqueSaisie* m_interview;
    int m_startPosition;
    CElement* m_element;
    const CString& m_resourceBase;
    CString& m_head;
    CString& m_placeholder;
    CString& m_foot;
    CString m_dropped;
    CString m_expanded; // the copy a yield is expanded in, kept for its storage
};

CString& OutputRenderer::Target(int position) {
    switch (position) {
    case kelPositionHead: return m_head;
    case kelPositionPlaceholder: return m_placeholder;
    case kelPositionFoot: return m_foot;
    default: m_dropped.Empty(); return m_dropped;
    }
}

void OutputRenderer::AppendExpanded(CString& out, const CString& text) {
    m_expanded = text;
    CKelControl::ExpandText(m_expanded, m_interview, m_startPosition, m_element, 0);
    out += m_expanded;
}

CString OutputRenderer::Attributes(const CKelControlContent& content, const CString& excludedName) {
    CString attributes;
    AppendAttributes(attributes, content, m_interview, m_startPosition, m_element, excludedName);
    return attributes;
}

CString OutputRenderer::DynamicText(const CKelControlContent& content) {
    return CKelControl::GetDynamicText(m_package, content.m_fileName, m_interview, m_startPosition, m_element, 0);
}

CString OutputRenderer::Url(const CKelControlContent& content) {
    return CKelControl::GetResourceURL(content.m_mode, m_resourceBase, m_package, content.m_fileName);
}

KelGenerateResult OutputRenderer::Render(const CKelControlContent& content) {
    switch (content.m_type) {
    case kelContentFlash: {
        if (content.m_mode == kelModeDynamic) return kelMediaDynamic;
        CString& out = Target(content.m_position);
        if (!content.m_yield.IsEmpty()) {
            AppendExpanded(out, content.m_yield);
        } else {
            const CString url = Url(content);
            AppendTemplate(out, kel_html::kFlashObject, {url.view(), url.view(), url.view()});
        }
        return kelGenerated;
    }
    case kelContentCss: RenderCss(content, Target(content.m_position)); return kelGenerated;
    case kelContentHtml: RenderHtml(content, Target(content.m_position)); return kelGenerated;
    case kelContentJavascript: RenderJavascript(content, Target(content.m_position)); return kelGenerated;
    case kelContentImage: return RenderMedia(content, u"img");
    case kelContentVideo: return RenderMedia(content, u"video");
    case kelContentAudio: return RenderMedia(content, u"audio");
    case kelContentText: {
        if (IsLinkedMode(content.m_mode)) return kelTextNotDynamic;
        CString& out = Target(content.m_position);
        if (!content.m_yield.IsEmpty()) {
            AppendExpanded(out, content.m_yield);
        } else {
            out += DynamicText(content);
        }
        return kelGenerated;
    }
    case kelContentBinary: return RenderMedia(content, u"");
    default: return kelGenerated; // a type of no known kind is passed over
    }
}

void OutputRenderer::RenderCss(const CKelControlContent& content, CString& out) {
    if (!content.m_yield.IsEmpty()) {
        AppendExpanded(out, content.m_yield);
    } else if (content.m_mode == kelModeDynamic) {
        // The attributes are expanded before the text, in the order they stand in the tag.
        const CString attributes = Attributes(content, CString());
        const CString text = DynamicText(content);
        AppendTemplate(out, kel_html::kInlineStyle, {attributes.view(), text.view()});
    } else if (IsLinkedMode(content.m_mode)) {
        const CString attributes = Attributes(content, CString());
        AppendTemplate(out, kel_html::kLinkedStyle, {Url(content).view(), attributes.view()});
    }
}

void OutputRenderer::RenderHtml(const CKelControlContent& content, CString& out) {
    // The yield of an html content is not used; a linked-mode file goes in as it was read.
    if (content.m_mode == kelModeDynamic) {
        out += DynamicText(content);
    } else if (IsLinkedMode(content.m_mode)) {
        const CKelControl::TextMap& texts = *m_package.TextsOfMode(content.m_mode);
        const auto it = texts.find(content.m_fileName);
        if (it != texts.end()) out += it->second;
    }
}

void OutputRenderer::RenderJavascript(const CKelControlContent& content, CString& out) {
    if (!content.m_yield.IsEmpty()) {
        AppendExpanded(out, content.m_yield);
        return;
    }
    if (content.m_mode != kelModeDynamic && !IsLinkedMode(content.m_mode)) return;
    // The script type is taken as written, without the text passes.
    const auto typeAttribute = content.m_attributes.find(CString(u"type"));
    const std::u16string_view type = typeAttribute != content.m_attributes.end() && !typeAttribute->second.IsEmpty()
                                         ? typeAttribute->second.view()
                                         : kel_html::kDefaultScriptType;
    const CString attributes = Attributes(content, CString(u"Type"));
    if (content.m_mode == kelModeDynamic) {
        const CString text = DynamicText(content);
        AppendTemplate(out, kel_html::kInlineScript, {type, attributes.view(), text.view()});
    } else {
        AppendTemplate(out, kel_html::kLinkedScript, {type, Url(content).view(), attributes.view()});
    }
}

KelGenerateResult OutputRenderer::RenderMedia(const CKelControlContent& content, std::u16string_view tag) {
    if (content.m_mode == kelModeDynamic) return kelMediaDynamic;
    if (!content.m_yield.IsEmpty()) {
        // Unlike the other types, a media yield goes in without the text passes.
        Target(content.m_position) += content.m_yield;
        return kelGenerated;
    }
    if (tag.empty()) return content.m_position == kelPositionNone ? kelGenerated : kelBinaryPlaced;
    const CString attributes = Attributes(content, CString());
    AppendTemplate(Target(content.m_position), kel_html::kMedia, {tag, Url(content).view(), attributes.view(), tag});
    return kelGenerated;
}

// The index of the output the request or the conditions choose into `chosen`
// (-1 for none); false at the first condition that fails.
bool ChooseOutput(const std::vector<CKelControlOutput*>& outputs, const CString& requestedId,
                  KelOutputConditions& conditions, int question, int* chosen) {
    *chosen = -1;
    const int count = static_cast<int>(outputs.size());
    for (int i = 0; i < count; ++i) {
        const CKelControlOutput& output = *outputs[static_cast<size_t>(i)];
        if (!requestedId.IsEmpty()) {
            // A requested id never looks at conditions.
            if (output.m_id == requestedId) {
                *chosen = i;
                return true;
            }
            continue;
        }
        if (output.m_condition.IsEmpty()) continue;
        switch (conditions.Test(output.m_condition, question)) {
        case KelOutputConditions::Outcome::Holds: *chosen = i; return true;
        case KelOutputConditions::Outcome::Failed: return false;
        case KelOutputConditions::Outcome::DoesNotHold: break;
        }
    }
    return true;
}

} // namespace

KelGenerateResult KelGenerator::Generate(const CKelControl& package, CElement* element, const CString& requestedId,
                                         CMasqueSaisie* interview, int startPosition, const CString& resourceBase,
                                         KelOutputConditions& conditions, CString& outputId, CString& head,
                                         CString& placeholder, CString& foot, bool& defaultGeneration) {
    const int question = conditions.QuestionAt(startPosition);
    int chosen = -1;
    if (!ChooseOutput(package.m_outputs, requestedId, conditions, question, &chosen)) return kelConditionFailed;
    if (chosen < 0) {
        // A legacy package has no outputs, so its default index names none.
        chosen = package.m_defaultOutput;
        if (chosen < 0 || chosen >= static_cast<int>(package.m_outputs.size())) return kelNoOutput;
    }
    const CKelControlOutput& output = *package.m_outputs[static_cast<size_t>(chosen)];
    if (element) element->OutputIndex = chosen;
    outputId = output.m_id;
    defaultGeneration = output.m_defaultGeneration;

    OutputRenderer renderer(package, interview, startPosition, element, resourceBase, head, placeholder, foot);
    for (const CKelControlContent* content : output.m_contents) {
        const KelGenerateResult result = renderer.Render(*content);
        if (result != kelGenerated) return result;
    }
    return kelGenerated;
}

KelGenerateResult KelGenerator::Generate(const CKelControl& package, CElement* element, const CString& requestedId,
                                         CMasqueSaisie* interview, int startPosition, const CString& resourceBase,
                                         CString& outputId, CString& head, CString& placeholder, CString& foot,
                                         bool& defaultGeneration) {
    SurveyOutputConditions conditions(interview);
    return Generate(package, element, requestedId, interview, startPosition, resourceBase, conditions, outputId, head,
                    placeholder, foot, defaultGeneration);
}

CString KelGenerator::RenderAttributes(const CKelControlContent& content, CMasqueSaisie* interview,
                                       int startPosition, CElement* element, const CString& excludedName) {
    CString attributes;
    AppendAttributes(attributes, content, interview, startPosition, element, excludedName);
    return attributes;
}

KelGenerateResult KelGenerator::RenderMediaTag(const CKelControlContent& content, const CString& tagName,
                                               const CKelControl& package, const CString& resourceBase,
                                               CMasqueSaisie* interview, int startPosition, CElement* element,
                                               CString& head, CString& placeholder, CString& foot) {
    OutputRenderer renderer(package, interview, startPosition, element, resourceBase, head, placeholder, foot);
    return renderer.RenderMedia(content, tagName.view());
}
