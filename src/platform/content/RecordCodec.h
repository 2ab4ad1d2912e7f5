#pragma once
// Plain records as designer values: a struct whose fields content writes as one JSON object,
// each field with any type a component field may have (references and templates included).
//
//   struct Wave { TemplateRef m_Prefab; Ref<Place> m_Place; int iCount = 10; };
//   template <> struct Codec<Wave> : RecordCodec<Wave> {
//       static const RecordFields<Wave>& Fields() {
//           static const RecordFields<Wave> f{RecordField("m_Prefab", &Wave::m_Prefab),
//                                             RecordField("m_Place", &Wave::m_Place),
//                                             RecordField("iCount", &Wave::iCount)};
//           return f;
//       }
//   };
//
// A field the object leaves out keeps the record's default, unless it is Required (then the
// record is refused with the field's own message); an unknown key or a value of the wrong type
// is an error at its own pointer. The references inside are resolved from the component's
// object, like a component field's, and checked for dangling targets.
//
// Optional members of the specialisation: `kExpected`, what the record is called when the
// value is no object ("a level entry"), `kPlainValues` for a record without references, and
// `Validate(const R&, const Json&, const CompileContext&) -> bool`, the record's own checks on its
// compiled values (without its references), reporting at the fields' pointers.
#include <string>
#include <vector>

#include "Registry.h"

namespace horde {

template <class R>
struct RecordFieldInfo {
    std::string name;
    std::function<Setter<R>(const Json&, const CompileContext&)> compile;
    std::function<Json(const R&)> write;
    std::function<void(const Json&, std::vector<RefTarget>&)> refs;  // empty: no references
    std::string requiredMessage;  // empty: the field may be left out
};

template <class R>
using RecordFields = std::vector<RecordFieldInfo<R>>;

template <class R, class M>
RecordFieldInfo<R> RecordField(std::string name, M R::*member) {
    RecordFieldInfo<R> f;
    f.name = std::move(name);
    f.compile = [member](const Json& j, const CompileContext& ctx) -> Setter<R> {
        Setter<M> s = Codec<M>::Compile(j, ctx);
        if (!s)
            return nullptr;
        return [member, s = std::move(s)](R& r, Object* self, const RefResolver& res) {
            s(r.*member, self, res);
        };
    };
    f.write = [member](const R& r) { return Codec<M>::Write(r.*member); };
    if constexpr (kHasRefs<M>)
        f.refs = [](const Json& j, std::vector<RefTarget>& out) { Codec<M>::Refs(j, out); };
    return f;
}

// A field every record must give; `message` is the error when it is left out.
template <class R>
RecordFieldInfo<R> Required(RecordFieldInfo<R> f, std::string message) {
    f.requiredMessage = std::move(message);
    return f;
}

// The codec of a record; the specialisation derives from it and adds `Fields()`.
template <class R>
struct RecordCodec {
    static std::string Expected() {
        if constexpr (requires { Codec<R>::kExpected; })
            return Codec<R>::kExpected;
        else
            return "a record object";
    }
    static const RecordFieldInfo<R>* FindField(const std::string& key) {
        for (const RecordFieldInfo<R>& f : Codec<R>::Fields())
            if (f.name == key)
                return &f;
        return nullptr;
    }
    static std::string FieldNames() {
        std::string names;
        for (const RecordFieldInfo<R>& f : Codec<R>::Fields())
            names += (names.empty() ? "" : ", ") + f.name;
        return names;
    }
    static Setter<R> Compile(const Json& j, const CompileContext& ctx) {
        if (!j.is_object())
            return ctx.Error("expected " + Expected() + ", got " + JsonTypeName(j)), nullptr;
        for (const RecordFieldInfo<R>& f : Codec<R>::Fields())
            if (!f.requiredMessage.empty() && !j.contains(f.name))
                return ctx.Error(f.requiredMessage), nullptr;
        std::vector<Setter<R>> setters;
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const CompileContext at = ctx.At(it.key());
            const RecordFieldInfo<R>* f = FindField(it.key());
            if (!f) {
                at.Error("unknown field (" + FieldNames() + ")");
                ok = false;
                continue;
            }
            Setter<R> s = f->compile(it.value(), at);
            ok = ok && s;
            setters.push_back(std::move(s));
        }
        if (!ok)
            return nullptr;
        if constexpr (requires(const R& r) { Codec<R>::Validate(r, j, ctx); }) {
            struct NoReferences : RefResolver {
                Object* Resolve(const RefTarget&, Object&) const override { return nullptr; }
            } none;
            R scratch{};
            for (const Setter<R>& s : setters)
                s(scratch, nullptr, none);
            if (!Codec<R>::Validate(scratch, j, ctx))
                return nullptr;
        }
        // The whole record is replaced: what the object leaves out takes its default.
        return [setters = std::move(setters)](R& r, Object* self, const RefResolver& res) {
            r = R{};
            for (const Setter<R>& s : setters)
                s(r, self, res);
        };
    }
    static Json Write(const R& r) {
        Json out = Json::object();
        for (const RecordFieldInfo<R>& f : Codec<R>::Fields())
            out[f.name] = f.write(r);
        return out;
    }
    // Not asked of a record of plain values (`kPlainValues`, see HasRefs): that one is applied
    // with the values, so checks that read a template's values before its references see it.
    static void Refs(const Json& j, std::vector<RefTarget>& out) {
        if (!j.is_object())
            return;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (const RecordFieldInfo<R>* f = FindField(it.key()); f && f->refs) {
                const size_t first = out.size();
                f->refs(it.value(), out);
                for (size_t k = first; k < out.size(); ++k)
                    out[k].at = PointerAppend("", it.key()) + out[k].at;
            }
    }
};

}  // namespace horde
