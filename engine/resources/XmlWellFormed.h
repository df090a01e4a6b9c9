#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Where and why a text is not well-formed XML.
struct XmlFault {
    std::string reason;
    size_t offset = 0;
};

// Checks the well-formedness rules of XML 1.0 that the DOM parser lets pass:
// UTF-8 made of legal characters (text in another declared encoding only
// when it is plain ASCII), one root element with nothing but comments,
// processing instructions and white space around it, names, matching tags,
// unique attributes, quoted attribute values without "<", comments without
// "--", no "]]>" in text, and references that are character references or
// the five predefined entities (no other entity is expanded). A DOCTYPE is
// passed over, an internal subset with it.
bool checkXmlWellFormed(const char* data, size_t length, XmlFault& fault);

}  // namespace engine
