/*
 * Parses a report page as XML with the platform's parser, copies it into a small tree of Node
 * values, and walks that tree with Checker to fill a Page. The walk gathers the page's text, the
 * content security policy meta, the count of svg elements, each checked coordinate that falls
 * outside the view box of its nearest svg, and the body cells of tables with a class. Script
 * bodies are cut from the raw text afterwards, so they keep their exact bytes. read_png decodes a
 * PNG with libpng's simplified reader, or throws on Windows.
 */
#include "test/page_check.h"

// The page is read by the system's XML parser into a tree of its own
// (below), which the checks walk: libxml2 on Linux, MSXML on Windows, whose
// MinGW build has no libxml2.
#ifdef _WIN32
#include <msxml2.h>
#include <windows.h>

#include <climits>
#include <stdexcept>
#else
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <png.h>

#include <cstdarg>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace scengen::testing {
namespace {

// A node of the page, as much of it as the checks look at.
struct Node {
  // kOther stands for comments, processing instructions and entity references; it keeps no name or
  // content, though an entity reference still gets its children.
  enum Kind { kElement, kText, kCdata, kOther };
  Kind kind = kOther;
  std::string name;                                             // an element's local name
  std::vector<std::pair<std::string, std::string>> attributes;  // by local name, in order
  std::string content;                                          // a text's or a CDATA section's
  std::vector<Node> children;
};

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  bool holds(double px, double py) const {
    // A point at 600.05 against a box ending at 600 still passes, while 600.06 does not.
    const double slack = 0.051;  // coordinates are written with one decimal
    return px >= x - slack && px <= x + w + slack && py >= y - slack && py <= y + h + slack;
  }
  std::string text() const {
    char s[96];
    // A view box of 0 0 600 400 prints as 0 0 600 400, as %g drops trailing zeros.
    std::snprintf(s, sizeof s, "%g %g %g %g", x, y, w, h);
    return s;
  }
};

// The first attribute with that local name wins. `value` is left untouched when there is none, so
// callers can preset a default, as check does with r = "0".
bool attribute(const Node& n, const char* name, std::string* value) {
  for (const auto& [key, v] : n.attributes) {
    if (key == name) {
      *value = v;
      return true;
    }
  }
  return false;
}

// Pulls each number out of a view box, a points list or a path's d, skipping any byte that cannot
// start one, such as letters, commas and blanks. "M10,20 L-3.5e2 4" yields 10, 20, -350 and 4,
// since strtod takes the e as an exponent. A lone sign or dot that strtod cannot read is stepped
// over one byte at a time.
std::vector<double> numbers(const std::string& s) {
  std::vector<double> out;
  const char* p = s.c_str();
  while (*p) {
    if (std::strchr("0123456789+-.", *p) == nullptr) {
      ++p;
      continue;
    }
    char* end = nullptr;
    out.push_back(std::strtod(p, &end));
    p = end == p ? p + 1 : end;
  }
  return out;
}

// The text of a node and everything in it: its texts and CDATA sections.
void append_text(const Node& n, std::string* s) {
  if (n.kind == Node::kText || n.kind == Node::kCdata) *s += n.content;
  for (const Node& c : n.children) append_text(c, s);
}

std::string text_of(const Node& n) {
  std::string s;
  append_text(n, &s);
  return s;
}

class Checker {
 public:
  explicit Checker(Page* page) : page_(page) {}

  // `box` is the view box of the nearest enclosing svg, or null outside any, and shapes are
  // checked only when there is one. An svg itself is not checked against an outer box, but its own
  // view box becomes the box of its descendants. Only text nodes, not CDATA, go into page_->text,
  // each followed by a blank. script, defs and pattern skip their whole subtree, their text and
  // tables included.
  void walk(const std::vector<Node>& nodes, const Box* box) {
    for (const Node& n : nodes) {
      if (n.kind == Node::kText) {
        page_->text += n.content + " ";
        continue;
      }
      if (n.kind != Node::kElement) continue;
      const std::string& name = n.name;
      if (name == "script") continue;  // check_page() takes their bytes
      std::string equiv;
      if (name == "meta" && attribute(n, "http-equiv", &equiv) &&
          equiv == "Content-Security-Policy") {
        attribute(n, "content", &page_->policy);
      }
      Box own;
      const Box* inner = box;
      if (name == "svg") {
        ++page_->svg_count;
        std::string vb;
        const std::vector<double> v =
            attribute(n, "viewBox", &vb) ? numbers(vb) : std::vector<double>();
        // Without four numbers, own stays 0 0 0 0, so each shape below this svg is reported unless
        // it lies within the slack of the origin.
        if (v.size() == 4) {
          own = {v[0], v[1], v[2], v[3]};
        } else {
          page_->outside.push_back("svg without a view box");
        }
        inner = &own;
      } else if (name == "defs" || name == "pattern") {
        continue;  // drawn in their own space
      } else if (box != nullptr) {
        check(n, name, *box);
      }
      // Only the first timetable that yields rows is read into timetable. A later one falls to the
      // next branch and is filed under its whole class string, as are all other classed tables, so
      // class "a b" is filed as "a b". Children of a table are still walked for text and shapes.
      if (name == "table" && page_->timetable.empty() && has_class(n, "timetable")) {
        read_timetable(n);
      } else if (std::string cls; name == "table" && attribute(n, "class", &cls)) {
        read_rows(n, &page_->tables[cls]);
      }
      walk(n.children, inner);
    }
  }

 private:
  // Padding with blanks matches whole words only: "timetable wide" has timetable, "timetables"
  // does not.
  static bool has_class(const Node& n, const char* cls) {
    std::string c;
    return attribute(n, "class", &c) &&
           (" " + c + " ").find(std::string(" ") + cls + " ") != std::string::npos;
  }

  // NaN or infinite values are reported too; polyline at 12, -3 in a 0 0 600 400 box gives
  // "polyline 12,-3 outside 0 0 600 400".
  void point(const std::string& what, double x, double y, const Box& box) {
    if (std::isfinite(x) && std::isfinite(y) && box.holds(x, y)) return;
    char s[64];
    std::snprintf(s, sizeof s, " %g,%g outside ", x, y);
    page_->outside.push_back(what + s + box.text());
  }

  // Checks three kinds of coordinates. It takes pairs from points or a path's d two at a time. It
  // takes an x,y anchor, plus its far corner when width and height are set too. It takes a
  // circle's bounding square from cx, cy and r, where a missing r counts as 0, so only the centre.
  // A rect at x=10 y=20, width 30 and height 40 checks 10,20 and 40,60. An unreadable value counts
  // as 0 through atof.
  void check(const Node& n, const std::string& name, const Box& box) {
    std::string v;
    if (attribute(n, "points", &v) || (name == "path" && attribute(n, "d", &v))) {
      const std::vector<double> p = numbers(v);
      if (p.size() % 2 != 0) page_->outside.push_back(name + " with an odd count of numbers");
      for (size_t i = 0; i + 1 < p.size(); i += 2) point(name, p[i], p[i + 1], box);
    }
    std::string x, y;
    if (attribute(n, "x", &x) && attribute(n, "y", &y)) {
      const double px = std::atof(x.c_str()), py = std::atof(y.c_str());
      point(name, px, py, box);
      std::string w, h;
      if (attribute(n, "width", &w) && attribute(n, "height", &h)) {
        point(name + " corner", px + std::atof(w.c_str()), py + std::atof(h.c_str()), box);
      }
    }
    if (attribute(n, "cx", &x) && attribute(n, "cy", &y)) {
      std::string r = "0";
      attribute(n, "r", &r);
      const double cx = std::atof(x.c_str()), cy = std::atof(y.c_str()), rr = std::atof(r.c_str());
      point(name, cx - rr, cy - rr, box);
      point(name, cx + rr, cy + rr, box);
    }
  }

  // Only element rows directly in tbody children are read, so thead and tfoot are left out. A row
  // of class chainage gives its whole text to chainage_rows. Any other row gives one string per
  // element cell, and a cell's string includes the text of anything nested in it.
  void read_timetable(const Node& table) {
    for (const Node& part : table.children) {
      if (part.kind != Node::kElement || part.name != "tbody") continue;
      for (const Node& row : part.children) {
        if (row.kind != Node::kElement) continue;
        if (has_class(row, "chainage")) {
          page_->chainage_rows.push_back(text_of(row));
          continue;
        }
        std::vector<std::string> cells;
        for (const Node& c : row.children) {
          if (c.kind == Node::kElement) cells.push_back(text_of(c));
        }
        page_->timetable.push_back(cells);
      }
    }
  }

  // Rows are appended, so two tables with the same class attribute share one list in
  // page_->tables.
  static void read_rows(const Node& table, std::vector<std::vector<std::string>>* rows) {
    for (const Node& part : table.children) {
      if (part.kind != Node::kElement || part.name != "tbody") continue;
      for (const Node& row : part.children) {
        if (row.kind != Node::kElement) continue;
        std::vector<std::string> cells;
        for (const Node& c : row.children) {
          if (c.kind == Node::kElement) cells.push_back(text_of(c));
        }
        rows->push_back(cells);
      }
    }
  }

  Page* page_;
};

#ifdef _WIN32

// Converts in two passes, the first measuring and the second writing; an empty string, or one too
// long for an int count, gives an empty result.
std::wstring wide_of(const std::string& utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int size = static_cast<int>(utf8.size());
  const int wide_size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wide_size);
  return wide;
}

// The length comes from SysStringLen, not from a terminator, so any embedded null characters are
// converted too.
std::string utf8_of_bstr(BSTR s) {
  if (s == nullptr) return {};
  const int size = static_cast<int>(SysStringLen(s));
  if (size == 0) return {};
  const int utf8_size = WideCharToMultiByte(CP_UTF8, 0, s, size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(utf8_size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s, size, utf8.data(), utf8_size, nullptr, nullptr);
  return utf8;
}

// A COM pointer released when it goes.
template <typename T>
struct Com {
  // Holds one reference, released once in the destructor; copying is deleted so that it is never
  // released twice.
  T* p = nullptr;
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p != nullptr) p->Release();
  }
  T* operator->() const { return p; }
  // Hands the raw slot to a COM getter to fill; each use here is on an empty Com.
  T** out() { return &p; }
};

// A BSTR freed when it goes.
struct Bstr {
  BSTR s = nullptr;
  Bstr() = default;
  // Copies w with its explicit length; SysFreeString in the destructor does nothing on a null
  // BSTR.
  explicit Bstr(const std::wstring& w) : s(SysAllocStringLen(w.data(), UINT(w.size()))) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(s); }
  BSTR* out() { return &s; }
  std::string utf8() const { return utf8_of_bstr(s); }
};

// Only a BSTR value is taken, anything else gives an empty string, and VariantClear frees what the
// getter allocated.
std::string value_of(IXMLDOMNode* n) {
  VARIANT v;
  VariantInit(&v);
  std::string s;
  if (n->get_nodeValue(&v) == S_OK && v.vt == VT_BSTR) s = utf8_of_bstr(v.bstrVal);
  VariantClear(&v);
  return s;
}

Node node_of(IXMLDOMNode* dom) {
  Node n;
  DOMNodeType type = NODE_INVALID;
  dom->get_nodeType(&type);
  if (type == NODE_TEXT) {
    n.kind = Node::kText;
    n.content = value_of(dom);
  } else if (type == NODE_CDATA_SECTION) {
    n.kind = Node::kCdata;
    n.content = value_of(dom);
  } else if (type == NODE_ELEMENT) {
    n.kind = Node::kElement;
    Bstr name;
    // baseName is the local name without any prefix, matching what libxml2 puts in name.
    dom->get_baseName(name.out());
    n.name = name.utf8();
    Com<IXMLDOMNamedNodeMap> attributes;
    long count = 0;
    if (dom->get_attributes(attributes.out()) == S_OK && attributes.p != nullptr) {
      attributes->get_length(&count);
    }
    for (long i = 0; i < count; ++i) {
      Com<IXMLDOMNode> a;
      if (attributes->get_item(i, a.out()) != S_OK) continue;
      Bstr a_name;
      a->get_baseName(a_name.out());
      n.attributes.emplace_back(a_name.utf8(), value_of(a.p));
    }
  }
  if (type == NODE_ELEMENT || type == NODE_ENTITY_REFERENCE) {
    Com<IXMLDOMNode> child;
    dom->get_firstChild(child.out());
    while (child.p != nullptr) {
      n.children.push_back(node_of(child.p));
      IXMLDOMNode* next = nullptr;
      child->get_nextSibling(&next);
      // The slot is advanced by hand: the current child is released before the slot takes the
      // next, so exactly one sibling is held at a time, and the loop ends with the slot null.
      child->Release();
      child.p = next;
    }
  }
  return n;
}

// The page as MSXML reads it, or the reason it does not.
bool read_tree(const std::string& html, std::vector<Node>* root, std::string* error) {
  // COM is uninitialized at the end only when this call's initialization succeeded, which includes
  // S_FALSE for a thread already initialized in the same mode.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const bool uninitialize = SUCCEEDED(com);
  bool read = false;
  {
    CLSID clsid;
    Com<IXMLDOMDocument> doc;
    if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(doc.out())))) {
      throw std::runtime_error("no MSXML 6 to read the page with");
    }
    doc->put_async(VARIANT_FALSE);
    // No validation and no external resources, so reading never looks beyond the given text.
    doc->put_validateOnParse(VARIANT_FALSE);
    doc->put_resolveExternals(VARIANT_FALSE);
    doc->put_preserveWhiteSpace(VARIANT_TRUE);  // as libxml2 keeps blank texts
    // loadXML takes UTF-16 text, so the UTF-8 page is widened first.
    const Bstr text(wide_of(html));
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (doc->loadXML(text.s, &ok) == S_OK && ok == VARIANT_TRUE) {
      Com<IXMLDOMElement> element;
      doc->get_documentElement(element.out());
      if (element.p != nullptr) {
        root->push_back(node_of(element.p));
        read = true;
      }
    }
    if (!read) {
      Com<IXMLDOMParseError> parse_error;
      Bstr reason;
      long line = 0;
      if (doc->get_parseError(parse_error.out()) == S_OK && parse_error.p != nullptr) {
        parse_error->get_reason(reason.out());
        parse_error->get_line(&line);
      }
      *error = "line " + std::to_string(line) + ": " + reason.utf8();
      // With no reason given, the message falls back to the same text the libxml2 branch uses.
      if (reason.utf8().empty()) *error = "not well-formed";
    }
  }
  // Every Com and Bstr above lives in the inner block, so all are released before this call.
  if (uninitialize) CoUninitialize();
  return read;
}

#else

// name is the local name, since libxml2 keeps a prefix in the namespace, not in name.
Node node_of(const xmlNode* x) {
  Node n;
  if (x->type == XML_TEXT_NODE || x->type == XML_CDATA_SECTION_NODE) {
    n.kind = x->type == XML_TEXT_NODE ? Node::kText : Node::kCdata;
    n.content = x->content ? reinterpret_cast<const char*>(x->content) : "";
  } else if (x->type == XML_ELEMENT_NODE) {
    n.kind = Node::kElement;
    n.name = reinterpret_cast<const char*>(x->name);
    for (const xmlAttr* a = x->properties; a != nullptr; a = a->next) {
      // xmlNodeGetContent joins the attribute's text children into a new string that has to be
      // freed with xmlFree.
      xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
      n.attributes.emplace_back(reinterpret_cast<const char*>(a->name),
                                v ? reinterpret_cast<const char*>(v) : "");
      xmlFree(v);
    }
  }
  if (x->type == XML_ELEMENT_NODE || x->type == XML_ENTITY_REF_NODE) {
    for (const xmlNode* c = x->children; c != nullptr; c = c->next)
      n.children.push_back(node_of(c));
  }
  return n;
}

// Each message is formatted into 512 bytes, with longer ones cut off, and appended, so several
// messages collect one after another in the error string.
void collect_error(void* ctx, const char* format, ...) {
  auto* out = static_cast<std::string*>(ctx);
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *out += line;
}

// The page as libxml2 reads it, or the reason it does not.
bool read_tree(const std::string& html, std::vector<Node>* root, std::string* error) {
  // The handler is set only around this read and reset after it, so later libxml2 messages do not
  // land in this string; NONET forbids network fetches.
  xmlSetGenericErrorFunc(error, collect_error);
  xmlDoc* doc = xmlReadMemory(html.data(), static_cast<int>(html.size()), "report.html", "UTF-8",
                              XML_PARSE_NONET);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  if (doc == nullptr) {
    if (error->empty()) *error = "not well-formed";
    return false;
  }
  // The Node tree copies every string, so the document can be freed right after.
  root->push_back(node_of(xmlDocGetRootElement(doc)));
  xmlFreeDoc(doc);
  return true;
}

#endif

}  // namespace

// On a parse failure only parse_error is set, and the walk and the scripts are skipped.
Page check_page(const std::string& html) {
  Page page;
  std::vector<Node> root;
  if (!read_tree(html, &root, &page.parse_error)) return page;
  Checker(&page).walk(root, nullptr);
  // A script's digest is of its bytes as they stand, which the XML reading
  // does not keep.
  for (size_t at = html.find("<script>"); at != std::string::npos;
       at = html.find("<script>", at + 1)) {
    // Only the literal attribute-less tag of 8 bytes is found. "<script>a()</script>" at 0 has end
    // at 11 and gives substr(8, 3), "a()". The search goes on one byte past each start, and an
    // unclosed script ends it.
    const size_t end = html.find("</script>", at);
    if (end == std::string::npos) break;
    page.scripts.push_back(html.substr(at + 8, end - at - 8));
  }
  return page;
}

#ifdef _WIN32

// Reached only by a test that forgot to skip on Windows.
bool read_png(const std::string&, Image*) {
  throw std::logic_error("read_png: the Windows build has no libpng");
}

#else

bool read_png(const std::string& path, Image* image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Asks for 8-bit RGB whatever the file holds; PNG_IMAGE_SIZE is then width × height × 3 for
  // packed rows, matching the stride of 0 passed below.
  png.format = PNG_FORMAT_RGB;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->rgb.resize(PNG_IMAGE_SIZE(png));
  // A failure here leaves width and height already set; the png_image is freed before returning
  // false.
  if (!png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  return true;
}

#endif

}  // namespace scengen::testing
