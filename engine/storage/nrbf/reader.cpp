/*
 * Reads one dictionary of strings to simple values from the .NET binary serialization format and
 * refuses whatever does not fit that shape. Reader goes through the bytes once, checking each
 * record and filing its objects by id, because a reference may come before its target. At the
 * message end Resolve follows the references from the root, builds the result and refuses objects
 * nobody refers to. A problem found on the way throws a Failure with the byte offset, which
 * ReadDictionary turns into the error of its result.
 */
#include "engine/storage/nrbf/reader.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/format.h"
#include "engine/storage/nrbf/records.h"

namespace engine::nrbf {

// Fixed copies number bytes straight into the value without swapping them, which is right only on
// a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the format is little-endian and so are we");

using detail::BinaryType;
using detail::Record;

namespace {

// Thrown inside the reader only; ReadDictionary turns it into a ReadError.
struct Failure {
  size_t offset;
  std::string expected;
};

// Being noreturn, it lets functions with a result, such as KindOfName and ReadMember, end in a
// Fail without a return after it.
[[noreturn]] void Fail(size_t offset, std::string_view expected) { throw Failure{offset, std::string(expected)}; }

// Latest tick count a DateTime may hold (the last tick of the year 9999).
constexpr uint64_t kMaxDateTimeTicks = 3155378975999999999ull;

// Serves error messages only. The byte comes unchecked from the data, so a value that matches no
// case falls out of the switch to the last line.
std::string_view RecordName(uint8_t type) {
  switch (static_cast<Record>(type)) {
    case Record::SerializedStreamHeader: return "a second stream header";
    case Record::ClassWithId: return "a class record";
    case Record::SystemClassWithMembers: return "a class without member types";
    case Record::ClassWithMembers: return "a class of another library";
    case Record::SystemClassWithMembersAndTypes: return "a class record";
    case Record::ClassWithMembersAndTypes: return "a class of another library";
    case Record::BinaryObjectString: return "a string";
    case Record::BinaryArray: return "an array";
    case Record::MemberPrimitiveTyped: return "a lone primitive value";
    case Record::MemberReference: return "a lone reference";
    case Record::ObjectNull: return "a lone null";
    case Record::MessageEnd: return "the message end";
    case Record::BinaryLibrary: return "a library of other classes";
    case Record::ObjectNullMultiple256:
    case Record::ObjectNullMultiple: return "a run of nulls";
    case Record::ArraySinglePrimitive: return "an array of primitives";
    case Record::ArraySingleObject: return "an array of objects";
    case Record::ArraySingleString: return "an array of strings";
  }
  return "an unknown record type";
}

// Accepts 1 to 16 except 4, so 0, 4 and 17 are refused. Both places that read a primitive code ask
// this before they use it as a ValueKind.
bool IsPrimitiveCode(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// The three classes a dictionary's graph is made of.
enum class ClassKind { Dictionary, Comparer, Pair };

// What must be remembered of a class record so that a later ClassWithId can repeat it without its
// names and types.
struct ClassMeta {
  ClassKind kind;
  bool hasPairs = false;  // dictionaries only: the KeyValuePairs member is there
};

// One member's value as read, before references are followed.
struct Member {
  enum Kind { Inline, Reference, Null } kind = Null;
  Value value;         // Inline: the primitive or the string
  int32_t target = 0;  // Reference
  // Where the value starts in the data, so that Resolve can still point at the right byte long
  // after reading.
  size_t offset = 0;
};

// Members stand in the order the format declares them, and Resolve relies on the positions:
// version, comparer, hash size and pairs for a dictionary, key and value for a pair. A comparer
// has none.
struct ClassObject {
  size_t offset;
  ClassMeta meta;
  std::vector<Member> members;
};

// Owns its pairs directly; they do not go into classes_.
struct ArrayObject {
  size_t offset;
  std::vector<ClassObject> pairs;
};

enum class ObjectKind { Class, Array, String, PairElement };
struct ObjectSlot {
  ObjectKind kind;
  size_t index;  // into classes_, arrays_ or strings_
  size_t offset;
  // Set when a reference leads here, and from the start for a string written inline. Resolve
  // refuses a slot still false at the end, pair elements excepted.
  bool reached = false;
};

// Good for one Read: the position only moves forward and the tables keep what they gathered.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : b_(bytes) {}

  // Top-level records may come in any order, so nothing is looked up until the message end has
  // been seen. That record is also the only way out of the loop other than a failure.
  Dictionary Read() {
    ReadHeader();
    for (;;) {
      const size_t at = pos_;
      const uint8_t type = U8("a record");
      switch (static_cast<Record>(type)) {
        case Record::SystemClassWithMembersAndTypes:
        case Record::ClassWithId: {
          auto [id, object] = ReadClass(type, at, false);
          // Registered before the push_back, while classes_.size() is still the index the object
          // is about to get. ReadStringRecord and ReadArray depend on the same order.
          Register(id, ObjectKind::Class, classes_.size(), at);
          classes_.push_back(std::move(object));
          break;
        }
        case Record::BinaryObjectString: {
          ReadStringRecord(at, false);
          break;
        }
        case Record::BinaryArray: ReadArray(at); break;
        case Record::MessageEnd:
          if (pos_ != b_.size()) Fail(pos_, "the end of the data after the message end");
          return Resolve();
        default:
          Fail(at, Format("a class, string or array record of the dictionary, or the message end, not {0} "
                          "(record type {1})",
                          RecordName(type), static_cast<int>(type)));
      }
    }
  }

 private:
  // ---- bytes

  size_t Remaining() const { return b_.size() - pos_; }

  // Compares with what remains instead of adding n to pos_, so a huge n cannot overflow. Each
  // advance of pos_ comes after such a check, which keeps pos_ within the data and Remaining from
  // wrapping around.
  void Need(size_t n, std::string_view what) {
    if (Remaining() < n) Fail(pos_, Format("{0}, but the data ends", what));
  }
  uint8_t U8(std::string_view what) {
    Need(1, what);
    return static_cast<uint8_t>(b_[pos_++]);
  }
  template <class T>
  T Fixed(std::string_view what) {
    Need(sizeof(T), what);
    T v;
    // The value may start at any byte, so it is copied out and not read through a cast pointer,
    // which could be misaligned.
    std::memcpy(&v, b_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  int32_t I32(std::string_view what) { return Fixed<int32_t>(what); }

  // A LengthPrefixedString: a 7-bit varint length (at most 5 bytes, shortest form)
  // and that many bytes of UTF-8.
  std::string Text(std::string_view what) {
    // Seven bits per byte, lowest first: AC 02 gives 0x2C + (2 << 7) = 300. Length errors point
    // here, at the first length byte.
    const size_t at = pos_;
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      const uint8_t byte = U8(what);
      // Four bytes give 28 bits, so the fifth may add only three more. The test also catches a
      // continuation bit in the fifth byte, which ends the loop there at the latest.
      if (i == 4 && byte > 0x07) Fail(at, Format("{0} with a length below 2^31", what));
      length |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
      if ((byte & 0x80) == 0) {
        // A last byte of 0 adds nothing: 85 00 would mean 5, which 05 alone already says.
        if (i > 0 && byte == 0) Fail(at, Format("{0} with its length in the shortest form", what));
        break;
      }
    }
    // Checked before the text is copied, so a false length cannot cause a large allocation.
    if (length > Remaining()) Fail(at, Format("{0} of {1} bytes, but only {2} remain", what, length, Remaining()));
    std::string_view text = b_.substr(pos_, length);
    if (!IsValidUtf8(text)) Fail(pos_, Format("{0} in valid UTF-8", what));
    pos_ += length;
    return std::string(text);
  }

  // ---- records

  void ReadHeader() {
    if (U8("the stream header") != static_cast<uint8_t>(Record::SerializedStreamHeader))
      Fail(0, "the stream header (record type 0)");
    // The root id can be judged only when all objects are known; Resolve reports a bad one at this
    // offset.
    rootOffset_ = pos_;
    rootId_ = I32("the root object id");
    I32("the header id");  // used by remoting headers only; any value will do
    const size_t versionAt = pos_;
    const int32_t major = I32("the major version");
    const int32_t minor = I32("the minor version");
    if (major != 1 || minor != 0) Fail(versionAt, Format("format version 1.0, not {0}.{1}", major, minor));
  }

  void Register(int32_t id, ObjectKind kind, size_t index, size_t offset) {
    // Classes, arrays, strings and pair elements share one id space. emplace leaves an existing
    // entry alone and reports it, and the offset + 1 steps over the record type byte to the id
    // itself.
    if (!objects_.emplace(id, ObjectSlot{kind, index, offset}).second)
      Fail(offset + 1, Format("an object id not used before, not {0}", id));
  }

  ClassKind KindOfName(const std::string& name, size_t at) {
    // A name with an unaccepted library gives nullopt, which equals none of the three names and so
    // ends in the Fail below.
    std::optional<std::string> canonical = CanonicalTypeName(name);
    if (canonical == detail::kDictionaryCanonical) return ClassKind::Dictionary;
    if (canonical == detail::kComparerCanonical) return ClassKind::Comparer;
    if (canonical == detail::kPairCanonical) return ClassKind::Pair;
    Fail(at, Format("a dictionary of strings to objects, its string comparer or its key/value pairs, not the class "
                    "'{0}'",
                    name));
  }

  // Reads the member names and types of a class record and checks them against
  // what its class must have.
  ClassMeta ReadMemberInfo(ClassKind kind) {
    const size_t countAt = pos_;
    const int32_t count = I32("the member count");
    ClassMeta meta{kind};
    int32_t lo = 0, hi = 0;
    switch (kind) {
      case ClassKind::Dictionary: lo = 3, hi = 4; break;
      case ClassKind::Comparer: lo = 0, hi = 0; break;
      case ClassKind::Pair: lo = 2, hi = 2; break;
    }
    // This has to come before the loops: it also keeps `i` inside the tables of expected member
    // names.
    if (count < lo || count > hi)
      Fail(countAt, lo == hi ? Format("{0} members, not {1}", lo, count)
                             : Format("{0} or {1} members, not {2}", lo, hi, count));
    meta.hasPairs = kind == ClassKind::Dictionary && count == 4;
    for (int32_t i = 0; i < count; ++i) {
      const size_t at = pos_;
      std::string name = Text("a member name");
      std::string_view want = kind == ClassKind::Pair ? detail::kPairMembers[i] : detail::kDictionaryMembers[i];
      if (name != want) Fail(at, Format("the member '{0}', not '{1}'", want, name));
    }
    // The format lists the type codes of all members first and their additional details
    // afterwards, in the same order, hence two loops. For a dictionary whose types are Primitive,
    // SystemClass, Primitive, the three codes are followed by a primitive code, a class name and
    // another primitive code.
    std::vector<BinaryType> types;
    for (int32_t i = 0; i < count; ++i) {
      const size_t at = pos_;
      const uint8_t t = U8("a member type");
      if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray)) Fail(at, Format("a member type code, not {0}", t));
      types.push_back(static_cast<BinaryType>(t));
    }
    for (int32_t i = 0; i < count; ++i) {
      const size_t at = pos_;
      const BinaryType t = types[static_cast<size_t>(i)];
      if (t == BinaryType::Primitive || t == BinaryType::PrimitiveArray) {
        const uint8_t p = U8("a primitive type");
        if (!IsPrimitiveCode(p)) Fail(at, Format("a primitive type code, not {0}", p));
        if (t == BinaryType::Primitive && p != static_cast<uint8_t>(ValueKind::Int32))
          Fail(at, "the primitive type Int32");
      } else if (t == BinaryType::SystemClass) {
        // Read only to get past it. What the member really refers to is checked in Resolve.
        Text("a class name");
      }
      // What each member must be declared as.
      bool ok = true;
      // Dictionary members 0 and 2 are the numbers, version and hash size. The comparer and the
      // pairs may be declared as a system class or as plain Object. A pair is a String key and an
      // Object value.
      if (kind == ClassKind::Dictionary) {
        ok = (i == 0 || i == 2) ? t == BinaryType::Primitive : (t == BinaryType::SystemClass || t == BinaryType::Object);
      } else if (kind == ClassKind::Pair) {
        ok = i == 0 ? t == BinaryType::String : t == BinaryType::Object;
      }
      if (!ok) Fail(at, Format("the declared type of member '{0}'", kind == ClassKind::Pair ? detail::kPairMembers[i]
                                                                                         : detail::kDictionaryMembers[i]));
    }
    return meta;
  }

  // Reads either form of class record. A full one with id 5 brings names and types, which are kept
  // under 5; a later ClassWithId with id 6 that names 5 goes straight on to its values. The caller
  // registers the returned id, since only it knows where the object will be stored.
  std::pair<int32_t, ClassObject> ReadClass(uint8_t type, size_t at, bool inArray) {
    const size_t idAt = pos_;
    const int32_t id = I32("an object id");
    if (id == 0) Fail(idAt, "an object id other than 0");
    ClassMeta meta;
    if (static_cast<Record>(type) == Record::SystemClassWithMembersAndTypes) {
      const size_t nameAt = pos_;
      std::string name = Text("a class name");
      meta = ReadMemberInfo(KindOfName(name, nameAt));
      metas_[id] = meta;
    } else {
      const size_t metaAt = pos_;
      const int32_t metaId = I32("the id of the class record this one repeats");
      auto it = metas_.find(metaId);
      // Only full records enter metas_, so a repeat cannot name another repeat, nor a class that
      // comes later.
      if (it == metas_.end()) Fail(metaAt, Format("the id of an earlier class record, not {0}", metaId));
      meta = it->second;
    }
    const bool wantPair = inArray;
    // Works both ways: an array element must be a pair, and a top-level class must not be one.
    if ((meta.kind == ClassKind::Pair) != wantPair)
      Fail(at, wantPair ? "a key/value pair" : "a dictionary or its comparer, not a key/value pair outside its array");
    if (meta.kind == ClassKind::Dictionary && sawDictionary_) Fail(at, "a single dictionary, not a second one");
    if (meta.kind == ClassKind::Dictionary) sawDictionary_ = true;

    ClassObject object{at, meta, {}};
    const size_t count = meta.kind == ClassKind::Dictionary ? (meta.hasPairs ? 4 : 3)
                         : meta.kind == ClassKind::Pair     ? 2
                                                            : 0;
    for (size_t i = 0; i < count; ++i) {
      if (meta.kind == ClassKind::Dictionary && (i == 0 || i == 2)) {
        Member m;
        m.offset = pos_;
        // A member declared as a primitive is stored as its bare four bytes, with no record type
        // in front, so ReadMember would misread it.
        m.kind = Member::Inline;
        m.value = Value(I32(i == 0 ? "the dictionary's version" : "the dictionary's hash size"));
        object.members.push_back(std::move(m));
      } else {
        // Only a pair's value is declared as Object and may hold a typed primitive. For a key, the
        // comparer or the pairs, ReadMember refuses one.
        const bool declaredObject = meta.kind == ClassKind::Pair && i == 1;
        object.members.push_back(ReadMember(declaredObject));
      }
    }
    return {id, std::move(object)};
  }

  // A member declared as a string or an object: an inline string or primitive, a
  // reference or null. Nested objects and arrays are never read.
  Member ReadMember(bool declaredObject) {
    Member m;
    m.offset = pos_;
    const uint8_t type = U8("a member value");
    switch (static_cast<Record>(type)) {
      case Record::BinaryObjectString:
        m.kind = Member::Inline;
        m.value = Value(ReadStringRecord(m.offset, true));
        return m;
      case Record::MemberPrimitiveTyped: {
        if (!declaredObject) Fail(m.offset, "a string, a reference or null");
        const size_t at = pos_;
        const uint8_t p = U8("a primitive type");
        // Without this check a stray byte would be cast to a ValueKind that may not exist.
        if (!IsPrimitiveCode(p)) Fail(at, Format("a primitive type code, not {0}", p));
        m.kind = Member::Inline;
        m.value = ReadPrimitive(static_cast<ValueKind>(p));
        return m;
      }
      case Record::MemberReference: {
        const size_t at = pos_;
        m.kind = Member::Reference;
        // The target may not have been read yet, so only the id is kept here; Target looks it up
        // later.
        m.target = I32("a referenced object id");
        if (m.target == 0) Fail(at, "a referenced object id other than 0");
        return m;
      }
      case Record::ObjectNull: m.kind = Member::Null; return m;
      default:
        Fail(m.offset, Format("a primitive, a string, a reference or null as a member value, not {0} (record "
                              "type {1})",
                              RecordName(type), static_cast<int>(type)));
    }
  }

  // A string written inline belongs to the member holding it; one at the top level
  // must be referred to.
  std::string ReadStringRecord(size_t at, bool inlineString) {
    const size_t idAt = pos_;
    const int32_t id = I32("a string's object id");
    if (id <= 0) Fail(idAt, Format("a positive object id for a string, not {0}", id));
    std::string text = Text("a string");
    // Inline strings are registered too, because a later member may refer back to one by its id.
    // If one pair holds the text "red" inline as object 7, another pair can hold just a reference
    // to 7.
    Register(id, ObjectKind::String, strings_.size(), at);
    // An inline string already has its holder and needs no reference to count as used.
    objects_[id].reached = inlineString;
    strings_.push_back(text);
    return text;
  }

  void ReadArray(size_t at) {
    // An array record gives its id, shape, rank, length, element type and element class name, and
    // then the pairs themselves. Each field is checked as it is read, so a failure points at the
    // first one that differs.
    const size_t idAt = pos_;
    const int32_t id = I32("an array's object id");
    if (id <= 0) Fail(idAt, Format("a positive object id for an array, not {0}", id));
    const size_t shapeAt = pos_;
    if (U8("the array's shape") != detail::kBinaryArraySingle) Fail(shapeAt, "a single-dimensional array");
    const size_t rankAt = pos_;
    if (I32("the array's rank") != 1) Fail(rankAt, "rank 1");
    const size_t lengthAt = pos_;
    // With 90 bytes left, a length of 10 passes and 11 is refused before any element is read. The
    // nine bytes are the record type and the two ids of a ClassWithId.
    const int32_t length = I32("the array's length");
    // Each pair takes at least nine bytes; a length the rest cannot hold is a lie.
    if (length < 0 || static_cast<size_t>(length) > Remaining() / 9)
      Fail(lengthAt, Format("an array length the remaining {0} bytes can hold, not {1}", Remaining(), length));
    const size_t typeAt = pos_;
    if (U8("the array's element type") != static_cast<uint8_t>(BinaryType::SystemClass))
      Fail(typeAt, "an array of key/value pairs");
    const size_t nameAt = pos_;
    std::string name = Text("the element class name");
    if (KindOfName(name, nameAt) != ClassKind::Pair) Fail(nameAt, "an array of key/value pairs");
    ArrayObject array{at, {}};
    for (int32_t i = 0; i < length; ++i) {
      const size_t elementAt = pos_;
      const uint8_t type = U8("a key/value pair");
      if (type != static_cast<uint8_t>(Record::SystemClassWithMembersAndTypes) &&
          type != static_cast<uint8_t>(Record::ClassWithId))
        Fail(elementAt, Format("a key/value pair record, not {0} (record type {1})", RecordName(type),
                               static_cast<int>(type)));
      auto [elementId, pair] = ReadClass(type, elementAt, true);
      // Registered only to keep ids unique. The index 0 is a filler, as Resolve reaches pairs
      // through their array and never asks Target for this kind.
      Register(elementId, ObjectKind::PairElement, 0, elementAt);
      array.pairs.push_back(std::move(pair));
    }
    // The array takes its id after its elements, so if an element has used the same id, the
    // failure points at the array.
    Register(id, ObjectKind::Array, arrays_.size(), at);
    arrays_.push_back(std::move(array));
  }

  Value ReadPrimitive(ValueKind kind) {
    const size_t at = pos_;
    switch (kind) {
      case ValueKind::Boolean: {
        const uint8_t v = U8("a Boolean");
        if (v > 1) Fail(at, Format("a Boolean of 0 or 1, not {0}", v));
        return Value(v == 1);
      }
      case ValueKind::Byte: return Value(Fixed<uint8_t>("a Byte"));
      case ValueKind::SByte: return Value(Fixed<int8_t>("an SByte"));
      case ValueKind::Char: return Value(ReadChar());
      case ValueKind::Decimal: {
        // A Decimal travels as text, and it stays text in the value, so no digits are lost to
        // conversion.
        std::string text = Text("a Decimal");
        if (!IsDecimalText(text)) Fail(at, Format("a Decimal in invariant digits, not '{0}'", text));
        return Value(Decimal{std::move(text)});
      }
      case ValueKind::Double: return Value(Fixed<double>("a Double"));
      case ValueKind::Int16: return Value(Fixed<int16_t>("an Int16"));
      case ValueKind::Int32: return Value(Fixed<int32_t>("an Int32"));
      case ValueKind::Int64: return Value(Fixed<int64_t>("an Int64"));
      case ValueKind::Single: return Value(Fixed<float>("a Single"));
      case ValueKind::TimeSpan: return Value(TimeSpan{Fixed<int64_t>("a TimeSpan")});
      case ValueKind::DateTime: {
        DateTime d{Fixed<uint64_t>("a DateTime")};
        // Only the tick count is limited, not the whole stored number.
        if (d.Ticks() > kMaxDateTimeTicks) Fail(at, "a DateTime no later than the year 9999");
        return Value(d);
      }
      case ValueKind::UInt16: return Value(Fixed<uint16_t>("a UInt16"));
      case ValueKind::UInt32: return Value(Fixed<uint32_t>("a UInt32"));
      case ValueKind::UInt64: return Value(Fixed<uint64_t>("a UInt64"));
      case ValueKind::Null:
      case ValueKind::String: break;
    }
    Fail(at, "a primitive type");
  }

  // One UTF-16 code unit, as the runtime writes a Char: its UTF-8 form, one to three
  // bytes, never a surrogate.
  char32_t ReadChar() {
    const size_t at = pos_;
    const uint8_t lead = U8("a Char");
    // Counts the bytes after the lead. A four-byte lead and a stray continuation byte both end up
    // as 3 and are refused on the next line.
    const size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    if (extra == 3) Fail(at, "a Char in one to three bytes of UTF-8");
    Need(extra, "a Char");
    std::string_view bytes = b_.substr(at, extra + 1);
    pos_ += extra;
    if (!IsValidUtf8(bytes)) Fail(at, "a Char in valid UTF-8");
    // For E2 82 AC the lead leaves 2, then 2 << 6 | 0x02 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC.
    char32_t c = extra == 0 ? lead : lead & (extra == 1 ? 0x1F : 0x0F);
    for (size_t i = 1; i <= extra; ++i) c = (c << 6) | (static_cast<uint8_t>(bytes[i]) & 0x3F);
    return c;
  }

  static bool IsDecimalText(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    size_t digits = 0, before = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
      if (t[i] >= '0' && t[i] <= '9') {
        ++digits;
        if (!point) ++before;
      } else if (t[i] == '.' && !point && before > 0) {
        point = true;
      } else {
        return false;
      }
    }
    // "-12.50" has two digits before the point and four in all, so it passes. ".5", "5." and "-"
    // fail, as a digit is needed before the point and after one that is written. The limit of 30
    // counts digits on both sides.
    return before > 0 && (!point || digits > before) && digits <= 30;
  }

  // ---- following references from the root

  ObjectSlot& Target(const Member& m, ObjectKind kind, std::string_view what) {
    // Finds what a member refers to and insists on its kind. It also marks the slot as reached, so
    // looking an object up is what saves it from the last check in Resolve.
    auto it = objects_.find(m.target);
    if (it == objects_.end()) Fail(m.offset, Format("a reference to an object in the stream, not to id {0}", m.target));
    if (it->second.kind != kind) Fail(m.offset, Format("a reference to {0}", what));
    it->second.reached = true;
    return it->second;
  }

  std::string StringOf(const Member& m, std::string_view what) {
    // Accepts a string held inline or by reference. Null and other primitives fail with the
    // caller's wording.
    if (m.kind == Member::Inline) {
      if (const std::string* s = m.value.Get<std::string>()) return *s;
      Fail(m.offset, what);
    }
    if (m.kind == Member::Null) Fail(m.offset, what);
    return strings_[Target(m, ObjectKind::String, what).index];
  }

  Dictionary Resolve() {
    // The kind is tested before classes_ is indexed, because the index of another kind counts into
    // a different table.
    auto root = objects_.find(rootId_);
    if (root == objects_.end() || root->second.kind != ObjectKind::Class ||
        classes_[root->second.index].meta.kind != ClassKind::Dictionary)
      Fail(rootOffset_, "the id of the dictionary as the root object");
    root->second.reached = true;
    const ClassObject& dict = classes_[root->second.index];
    const Member& comparer = dict.members[1];
    if (comparer.kind != Member::Reference) Fail(comparer.offset, "a reference to the dictionary's comparer");
    ObjectSlot& comparerSlot = Target(comparer, ObjectKind::Class, "the dictionary's comparer");
    // Target has only made sure that it is a class, and the dictionary itself is one too.
    if (classes_[comparerSlot.index].meta.kind != ClassKind::Comparer)
      Fail(comparer.offset, "a reference to the dictionary's comparer");

    const Member& hashSize = dict.members[2];
    // Get cannot come back empty here: ReadClass stores this member as an Int32.
    const int32_t buckets = *hashSize.value.Get<int32_t>();
    Dictionary out;
    if (!dict.meta.hasPairs) {
      if (buckets != 0) Fail(hashSize.offset, "a hash size of 0 for a dictionary without key/value pairs");
    } else {
      // The runtime ignores the pairs when the hash size is 0; we refuse to lose them.
      if (buckets <= 0) Fail(hashSize.offset, Format("a positive hash size with key/value pairs, not {0}", buckets));
      const Member& pairs = dict.members[3];
      if (pairs.kind != Member::Reference) Fail(pairs.offset, "a reference to the array of key/value pairs");
      const ArrayObject& array = arrays_[Target(pairs, ObjectKind::Array, "the array of key/value pairs").index];
      for (const ClassObject& pair : array.pairs) {
        const Member& key = pair.members[0];
        const std::string k = StringOf(key, "a string as the key");
        const Member& v = pair.members[1];
        // Stays as constructed when the member is null; the two branches below cover the other
        // kinds.
        Value value;
        if (v.kind == Member::Inline) {
          value = v.value;
        } else if (v.kind == Member::Reference) {
          value = Value(strings_[Target(v, ObjectKind::String, "a string; nested objects are not save values").index]);
        }
        // A repeated key fails the whole read, so neither value silently replaces the other.
        if (!out.Add(k, std::move(value)))
          Fail(key.offset, Format("a key not already in the dictionary, not '{0}' again", k));
      }
    }
    // Pair elements and strings written inline belong to whoever holds them; any
    // other object nobody refers to is not part of the dictionary.
    for (const auto& [id, slot] : objects_) {
      // The map is ordered by id, so of several unreferenced objects the one with the lowest id is
      // reported.
      if (slot.reached || slot.kind == ObjectKind::PairElement) continue;
      Fail(slot.offset, Format("only objects the dictionary refers to, not an unreferenced object {0}", id));
    }
    return out;
  }

  // A view only: the caller's bytes must stay alive until Read returns.
  std::string_view b_;
  size_t pos_ = 0;
  int32_t rootId_ = 0;
  size_t rootOffset_ = 0;
  bool sawDictionary_ = false;
  std::map<int32_t, ObjectSlot> objects_;
  std::map<int32_t, ClassMeta> metas_;
  std::vector<ClassObject> classes_;
  std::vector<ArrayObject> arrays_;
  std::vector<std::string> strings_;
};

}  // namespace

std::string ReadError::Message() const { return Format("at byte {0}: expected {1}", offset, expected); }

ReadResult ReadDictionary(std::string_view bytes) {
  ReadResult result;
  try {
    // If Read throws, this assignment does not take place and only the error is filled in.
    // Exceptions other than Failure, such as running out of memory, pass through to the caller.
    result.dictionary = Reader(bytes).Read();
  } catch (const Failure& f) {
    result.error = ReadError{f.offset, f.expected};
  }
  return result;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The number of continuation bytes, one less than the length of the sequence.
    size_t n;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // i + n is the index of the last byte needed: with three bytes of text, a lead at 1 that wants
    // two more needs index 3 and is cut off.
    if (i + n >= text.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const uint8_t cc = static_cast<uint8_t>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point that needs n continuation bytes. C0 80 decodes to 0, below 0x80, and
    // is refused as too long a form; surrogates and values above 0x10FFFF go the same way.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// Drops the library from bracketed type arguments so that names can be compared as plain text:
// "A[[B, mscorlib]]" becomes "A[[B]]". Another library or an identity not listed gives nullopt, as
// does a library name outside brackets, such as "A, mscorlib".
std::optional<std::string> CanonicalTypeName(std::string_view name) {
  static constexpr std::string_view kLibrary = ", mscorlib";
  static constexpr std::string_view kIdentities[] = {
      ", Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
      ", Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
  };
  std::string out;
  out.reserve(name.size());
  size_t i = 0;
  while (i < name.size()) {
    if (name.substr(i, 2) == ", ") {
      if (name.substr(i, kLibrary.size()) != kLibrary) return std::nullopt;
      size_t j = i + kLibrary.size();
      // The identity may be left out; if something follows the library name, it must be one of the
      // listed ones, word for word.
      if (j < name.size() && name[j] != ']') {
        bool known = false;
        for (std::string_view id : kIdentities) {
          if (name.substr(j, id.size()) == id) {
            j += id.size();
            known = true;
            break;
          }
        }
        if (!known) return std::nullopt;
      }
      // The identity belongs to a bracketed argument: it must close there.
      if (j >= name.size() || name[j] != ']') return std::nullopt;
      // Goes on at the bracket itself, which is then copied like other text.
      i = j;
      continue;
    }
    out += name[i++];
  }
  return out;
}

}  // namespace engine::nrbf
