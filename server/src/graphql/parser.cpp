/*
 * Builds syntax trees from GraphQL source by recursive descent over Lexer tokens, holding one
 * lookahead token in tok_ that advance() replaces. parse_document reads operations and fragments
 * under an optional token limit, and parse_schema_document reads type-system definitions with no
 * limit. Selection sets, values and type references each hold a Nest guard, so their combined
 * depth is capped by one counter. Failures leave as SyntaxError, whether raised by the lexer or by
 * the parser, and the free functions at the end build and print TypeRef chains.
 */
#include "graphql/parser.hpp"

#include <string>
#include <utility>

namespace gql::detail {
namespace {

// Deeply nested input must not exhaust the stack.
constexpr int kMaxNesting = 200;

// What @deprecated means when it gives no reason (its argument's default in every schema).
constexpr const char* kDefaultDeprecationReason = "No longer supported";

// Reads @deprecated from a directive list: its presence marks the item deprecated with the default
// reason, which only a string `reason` argument replaces, so a variable or null reason leaves the
// default. If @deprecated appears more than once, the last one decides the reason.
Deprecation deprecation_of(const std::vector<Directive>& directives) {
  Deprecation d;
  for (const auto& directive : directives) {
    if (directive.name != "deprecated") continue;
    d.deprecated = true;
    d.reason = kDefaultDeprecationReason;
    for (const auto& a : directive.args) {
      if (a.name == "reason" && a.value.kind == Value::Kind::String) d.reason = a.value.text;
    }
  }
  return d;
}

// Returns the string `url` of the first @specifiedBy that has one, or an empty string.
std::string specified_by_url(const std::vector<Directive>& directives) {
  for (const auto& directive : directives) {
    if (directive.name != "specifiedBy") continue;
    for (const auto& a : directive.args) {
      if (a.name == "url" && a.value.kind == Value::Kind::String) return a.value.text;
    }
  }
  return {};
}

// tok_ is always the next unconsumed token; each rule starts by looking at it and leaves it on the
// first token after what it consumed.
class Parser {
 public:
  // Reading the first token here gives the entry rules their lookahead from the start; a source
  // with only ignored text yields End, which both entry rules reject.
  Parser(std::string_view source, std::size_t max_tokens)
      : lexer_(source), max_tokens_(max_tokens) {
    advance();
  }

  // A bare selection set is the anonymous query shorthand; otherwise a leading Name must be an
  // operation keyword or "fragment".
  Document document() {
    Document doc;
    if (peek(TokenKind::End)) fail_here("Unexpected <EOF>.");
    while (!peek(TokenKind::End)) {
      if (peek(TokenKind::BraceL)) {
        Operation op;
        op.loc = tok_.loc;
        op.selection = selection_set();
        doc.operations.push_back(std::move(op));
      } else if (peek(TokenKind::Name)) {
        std::string_view kw = tok_.raw;
        if (kw == "query" || kw == "mutation" || kw == "subscription") {
          doc.operations.push_back(operation());
        } else if (kw == "fragment") {
          doc.fragments.push_back(fragment());
        } else {
          fail_here("Unexpected Name \"" + std::string(kw) + "\".");
        }
      } else {
        unexpected();
      }
    }
    // The index is filled only after every fragment is in the vector, since earlier push_back
    // calls could move the elements the pointers refer to.
    for (const auto& f : doc.fragments) doc.fragment_index.emplace(f.name, &f);
    doc.tokens = count_;
    return doc;
  }

  SchemaDocument schema_document() {
    SchemaDocument doc;
    if (peek(TokenKind::End)) fail_here("Unexpected <EOF>.");
    while (!peek(TokenKind::End)) doc.definitions.push_back(type_system_definition());
    return doc;
  }

 private:
  // ---- tokens ----
  void advance() {
    tok_ = lexer_.next();
    // With a limit, only non-End tokens are counted, and reading token max_tokens_+1 throws.
    // Example: a limit of 3 accepts "{ a }" but throws at the closing brace of "{ a b }".
    if (tok_.kind != TokenKind::End && max_tokens_ != 0 && ++count_ > max_tokens_) {
      throw SyntaxError("Document contains more than " + std::to_string(max_tokens_) +
                            " tokens. Parsing aborted.",
                        tok_.loc);
    }
    // With no limit, count_ still grows on every call, the End token included.
    if (max_tokens_ == 0) ++count_;
  }
  bool peek(TokenKind kind) const { return tok_.kind == kind; }
  bool peek_keyword(std::string_view kw) const {
    return tok_.kind == TokenKind::Name && tok_.raw == kw;
  }
  // Consumes the token only when it matches, so optional syntax is tested and taken in one step.
  bool skip(TokenKind kind) {
    if (!peek(kind)) return false;
    advance();
    return true;
  }
  [[noreturn]] void fail_here(const std::string& message) const {
    throw SyntaxError("Syntax Error: " + message, tok_.loc);
  }
  // Names and numbers show their text, e.g. Name "foo" or Int "12"; strings show only their kind,
  // and punctuation its quoted symbol.
  std::string describe() const {
    if (tok_.kind == TokenKind::End) return "<EOF>";
    if (tok_.kind == TokenKind::Name || tok_.kind == TokenKind::Int ||
        tok_.kind == TokenKind::Float) {
      return std::string(token_kind_name(tok_.kind)) + " \"" + std::string(tok_.raw) + "\"";
    }
    if (tok_.kind == TokenKind::String || tok_.kind == TokenKind::BlockString) {
      return token_kind_name(tok_.kind);
    }
    return token_kind_name(tok_.kind);
  }
  [[noreturn]] void unexpected() const { fail_here("Unexpected " + describe() + "."); }
  void expect(TokenKind kind) {
    if (!peek(kind)) {
      fail_here(std::string("Expected ") + token_kind_name(kind) + ", found " + describe() + ".");
    }
    advance();
  }
  void expect_keyword(std::string_view kw) {
    if (!peek_keyword(kw)) {
      fail_here("Expected \"" + std::string(kw) + "\", found " + describe() + ".");
    }
    advance();
  }
  // Copies the text out of the source view before advancing, so the trees hold their own strings.
  std::string name() {
    if (!peek(TokenKind::Name)) fail_here("Expected Name, found " + describe() + ".");
    std::string n(tok_.raw);
    advance();
    return n;
  }

  // Scoped depth guard: each nested rule increments depth_ on entry and the destructor undoes it,
  // also during unwinding. Passing 200 levels throws before the stack can grow further.
  struct Nest {
    explicit Nest(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxNesting) p_.fail_here("Document is nested too deeply.");
    }
    ~Nest() { --p_.depth_; }
    Parser& p_;
  };

  // ---- executable definitions ----
  Operation operation() {
    Operation op;
    op.loc = tok_.loc;
    std::string_view kw = tok_.raw;
    // Only called when tok_ is one of the three keywords, so anything other than query or mutation
    // is a subscription.
    op.type = kw == "query"      ? OperationType::Query
              : kw == "mutation" ? OperationType::Mutation
                                 : OperationType::Subscription;
    advance();
    if (peek(TokenKind::Name)) op.name = name();
    if (skip(TokenKind::ParenL)) {
      // Empty parentheses are rejected; at least one variable definition must stand inside.
      if (peek(TokenKind::ParenR)) unexpected();
      while (!skip(TokenKind::ParenR)) op.variables.push_back(variable_definition());
    }
    op.directives = directives(false);
    op.selection = selection_set();
    return op;
  }

  VariableDef variable_definition() {
    VariableDef v;
    v.loc = tok_.loc;
    expect(TokenKind::Dollar);
    v.name = name();
    expect(TokenKind::Colon);
    v.type = type_ref();
    if (skip(TokenKind::Equals)) {
      v.has_default = true;
      // Defaults are constant, so a variable inside one is a syntax error.
      v.default_value = value(true);
    }
    v.directives = directives(true);  // validation refuses them: none may stand here
    return v;
  }

  Fragment fragment() {
    Fragment f;
    f.loc = tok_.loc;
    expect_keyword("fragment");
    // name() would accept "on", so it is refused explicitly as a fragment name.
    if (peek_keyword("on")) fail_here("Unexpected Name \"on\".");
    f.name = name();
    expect_keyword("on");
    f.type_condition = name();
    f.directives = directives(false);
    f.selection = selection_set();
    return f;
  }

  SelectionSet selection_set() {
    Nest nest(*this);
    SelectionSet set;
    set.loc = tok_.loc;
    expect(TokenKind::BraceL);
    // An empty selection set {} is a syntax error.
    if (peek(TokenKind::BraceR)) unexpected();
    while (!skip(TokenKind::BraceR)) set.items.push_back(selection());
    return set;
  }

  Selection selection() {
    Selection s;
    s.loc = tok_.loc;
    if (skip(TokenKind::Spread)) {
      // After "...", a Name other than "on" is a fragment spread; "on", a directive or a brace
      // starts an inline fragment.
      if (peek(TokenKind::Name) && !peek_keyword("on")) {
        s.kind = Selection::Kind::FragmentSpread;
        s.name = name();
        s.directives = directives(false);
        return s;
      }
      s.kind = Selection::Kind::InlineFragment;
      if (skip_keyword("on")) s.type_condition = name();
      s.directives = directives(false);
      s.selection = selection_set();
      return s;
    }
    s.kind = Selection::Kind::Field;
    s.name = name();
    // A colon after the first name makes that name the alias. Example: "pic: picture" gives alias
    // "pic" and name "picture".
    if (skip(TokenKind::Colon)) {
      s.alias = std::move(s.name);
      s.name = name();
    }
    if (peek(TokenKind::ParenL)) s.args = arguments(false);
    s.directives = directives(false);
    if (peek(TokenKind::BraceL)) s.selection = selection_set();
    return s;
  }

  bool skip_keyword(std::string_view kw) {
    if (!peek_keyword(kw)) return false;
    advance();
    return true;
  }

  // Argument lists may not be empty; constant is passed to every value so variables are refused
  // where only constants may stand.
  std::vector<Argument> arguments(bool constant) {
    std::vector<Argument> args;
    expect(TokenKind::ParenL);
    if (peek(TokenKind::ParenR)) unexpected();
    while (!skip(TokenKind::ParenR)) {
      Argument a;
      a.loc = tok_.loc;
      a.name = name();
      expect(TokenKind::Colon);
      a.value = value(constant);
      args.push_back(std::move(a));
    }
    return args;
  }

  // Reads zero or more @name(args) directives; with constant set, their argument values may not
  // use variables.
  std::vector<Directive> directives(bool constant) {
    std::vector<Directive> out;
    while (peek(TokenKind::At)) {
      Directive d;
      d.loc = tok_.loc;
      advance();
      d.name = name();
      if (peek(TokenKind::ParenL)) d.args = arguments(constant);
      out.push_back(std::move(d));
    }
    return out;
  }

  // Accepts variables, numbers kept as source text, decoded strings, the three keywords, enum
  // names, lists and objects. Lists and objects recurse through this rule, so the Nest guard
  // bounds them. Empty lists and objects are allowed, and object fields keep source order,
  // duplicates included.
  Value value(bool constant) {
    Nest nest(*this);
    Value v;
    v.loc = tok_.loc;
    switch (tok_.kind) {
      case TokenKind::Dollar:
        if (constant) fail_here("Unexpected variable \"$\" in constant value.");
        advance();
        v.kind = Value::Kind::Variable;
        v.text = name();
        return v;
      case TokenKind::Int:
      case TokenKind::Float:
        v.kind = tok_.kind == TokenKind::Int ? Value::Kind::Int : Value::Kind::Float;
        v.text = std::string(tok_.raw);
        advance();
        return v;
      case TokenKind::String:
      case TokenKind::BlockString:
        v.kind = Value::Kind::String;
        // The decoded string is moved out of the current token, which advance() replaces right
        // after.
        v.text = std::move(tok_.value);
        advance();
        return v;
      case TokenKind::Name:
        // true, false and null are recognised by text only, so any other Name is an enum value.
        if (tok_.raw == "true" || tok_.raw == "false") {
          v.kind = Value::Kind::Boolean;
          v.boolean = tok_.raw == "true";
        } else if (tok_.raw == "null") {
          v.kind = Value::Kind::Null;
        } else {
          v.kind = Value::Kind::Enum;
          v.text = std::string(tok_.raw);
        }
        advance();
        return v;
      case TokenKind::BracketL:
        advance();
        v.kind = Value::Kind::List;
        while (!skip(TokenKind::BracketR)) v.list.push_back(value(constant));
        return v;
      case TokenKind::BraceL:
        advance();
        v.kind = Value::Kind::Object;
        while (!skip(TokenKind::BraceR)) {
          std::string field = name();
          expect(TokenKind::Colon);
          v.fields.push_back({std::move(field), value(constant)});
        }
        return v;
      default:
        // Anything else is unexpected, including End inside an unfinished list or object.
        unexpected();
    }
  }

  // Builds the chain from the inside out: "[Int!]!" yields NonNull(List(NonNull(Named Int))). Each
  // node, the NonNull wrapper included, gets the location where its type began.
  TypeRefPtr type_ref() {
    Nest nest(*this);
    Location loc = tok_.loc;
    TypeRefPtr t;
    if (skip(TokenKind::BracketL)) {
      auto inner = type_ref();
      expect(TokenKind::BracketR);
      t = make_list(std::move(inner));
    } else {
      t = make_named(name());
    }
    // The node was just made by a make_ function and is held only here, so writing its location
    // through const_cast changes no node held elsewhere.
    const_cast<TypeRef&>(*t).loc = loc;
    if (skip(TokenKind::Bang)) {
      t = make_non_null(std::move(t));
      const_cast<TypeRef&>(*t).loc = loc;
    }
    return t;
  }

  // ---- type system ----
  std::string description() {
    // A leading string or block string is a description, and its decoded text is taken; otherwise
    // the result is empty.
    if (peek(TokenKind::String) || peek(TokenKind::BlockString)) {
      std::string d = std::move(tok_.value);
      advance();
      return d;
    }
    return {};
  }

  // Reads one definition, with an optional description and "extend" in front. Directives on most
  // definitions are parsed and discarded; only a scalar's @specifiedBy URL and the @deprecated of
  // fields, arguments and enum values are kept.
  TypeSyntax type_system_definition() {
    TypeSyntax t;
    t.description = description();
    // The location is taken after the description, so it points at "extend" or at the keyword.
    t.loc = tok_.loc;
    if (skip_keyword("extend")) t.extension = true;
    if (!peek(TokenKind::Name)) unexpected();
    std::string kw(tok_.raw);
    if (kw == "schema") {
      advance();
      t.kind = TypeSyntax::Kind::Schema;
      directives(true);
      // "extend schema" followed only by directives may omit the braces; a plain schema definition
      // may not.
      if (t.extension && !peek(TokenKind::BraceL)) return t;
      expect(TokenKind::BraceL);
      while (!skip(TokenKind::BraceR)) {
        Location at = tok_.loc;
        std::string op = name();
        OperationType type;
        if (op == "query") {
          type = OperationType::Query;
        } else if (op == "mutation") {
          type = OperationType::Mutation;
        } else if (op == "subscription") {
          type = OperationType::Subscription;
        } else {
          // Reported at the operation name rather than at the colon that follows.
          throw SyntaxError("Syntax Error: Unexpected Name \"" + op + "\".", at);
        }
        expect(TokenKind::Colon);
        t.roots.emplace_back(type, name());
      }
      return t;
    }
    if (kw == "directive") {
      if (t.extension) unexpected();
      advance();
      // Directive definitions are consumed and dropped, then returned as a Scalar with no name.
      skip_directive_definition();
      t.kind = TypeSyntax::Kind::Scalar;
      t.name.clear();  // not a type: the caller ignores nameless scalars
      return t;
    }
    advance();
    if (kw == "scalar") {
      t.kind = TypeSyntax::Kind::Scalar;
      t.name = name();
      t.specified_by_url = specified_by_url(directives(true));
    } else if (kw == "type" || kw == "interface") {
      t.kind = kw == "type" ? TypeSyntax::Kind::Object : TypeSyntax::Kind::Interface;
      t.name = name();
      // Accepts "implements A & B" with an optional leading &, and also older space-separated
      // lists. The space-separated loop stops at a definition keyword, since a following
      // definition without a description starts with a Name.
      if (skip_keyword("implements")) {
        skip(TokenKind::Amp);
        t.interfaces.push_back(name());
        while (skip(TokenKind::Amp)) t.interfaces.push_back(name());
        // Legacy SDL separated interfaces with spaces only.
        while (peek(TokenKind::Name) && !peek_definition_start()) t.interfaces.push_back(name());
      }
      directives(true);
      // Braces are optional, so a type without a field block has an empty field list.
      if (peek(TokenKind::BraceL)) {
        advance();
        while (!skip(TokenKind::BraceR)) t.fields.push_back(field_definition());
      }
    } else if (kw == "union") {
      t.kind = TypeSyntax::Kind::Union;
      t.name = name();
      directives(true);
      // Accepts "= A | B" with an optional leading pipe; without = the union has no members.
      if (skip(TokenKind::Equals)) {
        skip(TokenKind::Pipe);
        t.members.push_back(name());
        while (skip(TokenKind::Pipe)) t.members.push_back(name());
      }
    } else if (kw == "enum") {
      t.kind = TypeSyntax::Kind::Enum;
      t.name = name();
      directives(true);
      if (skip(TokenKind::BraceL)) {
        while (!skip(TokenKind::BraceR)) {
          EnumValueSyntax v;
          v.description = description();
          v.loc = tok_.loc;
          v.name = name();
          // true, false and null would be read back as Boolean or Null values, so they cannot name
          // enum values.
          if (v.name == "true" || v.name == "false" || v.name == "null") {
            throw SyntaxError("Syntax Error: Name \"" + v.name +
                                  "\" is reserved and cannot be used "
                                  "for an enum value.",
                              v.loc);
          }
          v.deprecation = deprecation_of(directives(true));
          t.enum_values.push_back(std::move(v));
        }
      }
    } else if (kw == "input") {
      t.kind = TypeSyntax::Kind::InputObject;
      t.name = name();
      directives(true);
      if (skip(TokenKind::BraceL)) {
        while (!skip(TokenKind::BraceR)) t.input_fields.push_back(input_value_definition());
      }
    } else {
      // Reported at the start of the definition, after any description.
      throw SyntaxError("Syntax Error: Unexpected Name \"" + kw + "\".", t.loc);
    }
    return t;
  }

  // Compares text only; the caller has already checked that the token is a Name.
  bool peek_definition_start() const {
    static constexpr std::string_view kws[] = {"type",   "interface", "union",  "enum",     "input",
                                               "scalar", "schema",    "extend", "directive"};
    for (auto kw : kws) {
      if (tok_.raw == kw) return true;
    }
    return false;
  }

  // Consumes @name, optional argument definitions, an optional "repeatable" and the "on" locations
  // separated by pipes, keeping nothing.
  void skip_directive_definition() {
    expect(TokenKind::At);
    name();
    if (skip(TokenKind::ParenL)) {
      while (!skip(TokenKind::ParenR)) input_value_definition();
    }
    skip_keyword("repeatable");
    expect_keyword("on");
    skip(TokenKind::Pipe);
    name();
    while (skip(TokenKind::Pipe)) name();
  }

  // Reads description, name, optional argument definitions, colon and type; of the trailing
  // directives only @deprecated is kept.
  FieldSyntax field_definition() {
    FieldSyntax f;
    f.description = description();
    f.loc = tok_.loc;
    f.name = name();
    if (skip(TokenKind::ParenL)) {
      while (!skip(TokenKind::ParenR)) f.args.push_back(input_value_definition());
    }
    expect(TokenKind::Colon);
    f.type = type_ref();
    f.deprecation = deprecation_of(directives(true));
    return f;
  }

  // Default values must be constants here as well.
  InputValueSyntax input_value_definition() {
    InputValueSyntax v;
    v.description = description();
    v.loc = tok_.loc;
    v.name = name();
    expect(TokenKind::Colon);
    v.type = type_ref();
    if (skip(TokenKind::Equals)) {
      v.has_default = true;
      v.default_value = value(true);
    }
    v.deprecation = deprecation_of(directives(true));
    return v;
  }

  Lexer lexer_;
  // raw in tok_ is a view into the source, which must stay alive while parsing; name() and value()
  // copy what they keep.
  Token tok_;
  std::size_t max_tokens_;
  std::size_t count_ = 0;
  // Shared by all Nest guards, so selection, value and type nesting add up to one depth.
  int depth_ = 0;
};

}  // namespace

// Follows `of` through List and NonNull wrappers to the named type; "[Int!]!" gives "Int".
const std::string& named_type(const TypeRef& t) {
  const TypeRef* p = &t;
  while (p->kind != TypeRef::Kind::Named) p = p->of.get();
  return p->name;
}

// Prints a type back in GraphQL syntax; the chain built from "[Int!]!" prints as "[Int!]!".
std::string type_to_string(const TypeRef& t) {
  switch (t.kind) {
    case TypeRef::Kind::Named:
      return t.name;
    case TypeRef::Kind::List:
      return "[" + type_to_string(*t.of) + "]";
    case TypeRef::Kind::NonNull:
      return type_to_string(*t.of) + "!";
  }
  return t.name;
}

// Sets only the name; the kind is left at TypeRef's default.
TypeRefPtr make_named(std::string name) {
  auto t = std::make_shared<TypeRef>();
  t->name = std::move(name);
  return t;
}

TypeRefPtr make_list(TypeRefPtr of) {
  auto t = std::make_shared<TypeRef>();
  t->kind = TypeRef::Kind::List;
  t->of = std::move(of);
  return t;
}

TypeRefPtr make_non_null(TypeRefPtr of) {
  auto t = std::make_shared<TypeRef>();
  t->kind = TypeRef::Kind::NonNull;
  t->of = std::move(of);
  return t;
}

// A max_tokens of 0 turns the token limit off.
Document parse_document(std::string_view source, std::size_t max_tokens) {
  return Parser(source, max_tokens).document();
}

// Schema text is parsed without a token limit.
SchemaDocument parse_schema_document(std::string_view source) {
  return Parser(source, 0).schema_document();
}

}  // namespace gql::detail
