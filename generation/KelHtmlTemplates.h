// The HTML that generation writes for the contents of an output: each template
// is filled in order, one text per "%s"; lines end in CR LF.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/CString.h"

namespace kel_html {

// name, value
inline constexpr std::u16string_view kAttribute = u" %s=\"%s\"";
// script type, attributes, text
inline constexpr std::u16string_view kInlineScript = u"<script type=\"%s\"%s>%s</script>\r\n";
// script type, URL, attributes
inline constexpr std::u16string_view kLinkedScript = u"<script type=\"%s\" src=\"%s\"%s></script>\r\n";
// attributes, text
inline constexpr std::u16string_view kInlineStyle = u"<style type=\"text/css\"%s>%s</style>\r\n";
// URL, attributes
inline constexpr std::u16string_view kLinkedStyle =
    u"<link rel=\"stylesheet\" type=\"text/css\" href=\"%s\"%s />\r\n";
// tag, URL, attributes, tag
inline constexpr std::u16string_view kMedia = u"<%s src=\"%s\"%s></%s>\r\n";
// the movie's URL, three times
inline constexpr std::u16string_view kFlashObject =
    u"<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" width=\"800\" height=\"1200\">\r\n"
    u"\t<param name=\"movie\" value=\"%s\"/>\r\n"
    u"\t<!--[if !IE]>-->\r\n"
    u"\t\t<object type=\"application/x-shockwave-flash\" data=\"%s\" width=\"800\" height=\"1200\">\r\n"
    u"\t\t<param name=\"movie\" value=\"%s\"/>\r\n"
    u"\t<!--<![endif]-->\r\n"
    u"\t\t<a href=\"https://get.adobe.com/flashplayer/\">\r\n"
    u"\t\t<img src=\"https://www.adobe.com/images/shared/download_buttons/get_flash_player.gif\""
    u" alt=\"Get Adobe Flash Player\" />\r\n"
    u"\t\t</a>\r\n"
    u"\t<!--[if !IE]>-->\r\n"
    u"\t</object>\r\n"
    u"\t<!--<![endif]-->\r\n"
    u"</object>\r\n";

// The script type of a javascript content without a "type" attribute.
inline constexpr std::u16string_view kDefaultScriptType = u"text/javascript";

// Appends the template to `out` with each "%s" replaced by the next fill, taken
// as it stands (nothing in a fill is read as a directive); a "%s" past the
// last fill writes nothing.
void AppendTemplate(CString& out, std::u16string_view pattern, std::initializer_list<std::u16string_view> fills);

} // namespace kel_html
