// JsonCheck: JSON texts read back by a strict parser of its own (RFC 8259,
// UTF-8 input, nothing after the value), so tests check what a JSON reader
// makes of a text as well as the text itself.
#pragma once

#include <string>

// The parser's message when the text is not one JSON value; empty when it is.
std::string JsonError(const std::string& utf8);
// The text parsed and written again compactly, members kept in their order:
// equal to the input exactly when the input is compact JSON written as the
// parser writes it. "invalid: " and the message when it does not parse.
std::string JsonRewritten(const std::string& utf8);
// The value at the JSON pointer ("/iterations/LOOP", "/0/caption") written
// compactly; a string value as its decoded UTF-8 text, not as JSON. "absent"
// when there is no such value, "invalid" when the text does not parse.
std::string JsonAt(const std::string& utf8, const std::string& pointer);
