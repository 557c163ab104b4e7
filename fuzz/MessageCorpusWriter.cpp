// Writes the seed corpus of the message fuzzer: a few small flattened
// messages of every kind of field. Usage: MessageCorpusWriter <folder>

#include <cstdio>
#include <string>

#include <Message.h>
#include <Messenger.h>

#include "CorpusFile.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    bool ok = true;

    // The && stops at the first failure: later messages are still built but no longer written, and
    // main returns 1.
    ok = ok && write_corpus_message(folder, "empty", BMessage('Empt'));

    BMessage numbers('Nums');
    numbers.AddInt8("i8", -8);
    // 200 is above the int8 maximum of 127, as 60000 below is above the int16 maximum of 32767, so
    // a signed reading would turn negative.
    numbers.AddUInt8("u8", 200);
    numbers.AddInt16("i16", -1600);
    numbers.AddUInt16("u16", 60000);
    numbers.AddInt32("i32", -32);
    // A second value under the same name and type extends the field, so i32 holds two items.
    numbers.AddInt32("i32", 1 << 30);
    numbers.AddUInt32("u32", 0xdeadbeef);
    numbers.AddInt64("i64", -(int64(1) << 40));
    numbers.AddUInt64("u64", ~uint64(0));
    numbers.AddBool("bool", true);
    numbers.AddFloat("float", 0.25f);
    numbers.AddDouble("double", -1e100);
    ok = ok && write_corpus_message(folder, "numbers", numbers);

    BMessage geometry('Geom');
    geometry.AddRect("frame", BRect(10, 20, 309, 219));
    geometry.AddPoint("where", BPoint(-1.5f, 2));
    geometry.AddColor("color", make_color(255, 128, 0));
    geometry.AddPointer("owner", nullptr);
    geometry.AddMessenger("target", BMessenger::FromTokens(3, 4));
    ok = ok && write_corpus_message(folder, "geometry", geometry);

    BMessage texts('Txts');
    texts.AddString("name", "Soft brush");
    texts.AddString("name", "");
    entry_ref ref(2049, 131074, "picture.png");
    ref.set_directory_path("/home/user/Pictures");
    texts.AddRef("refs", &ref);
    texts.AddRef("refs", &ref);
    ok = ok && write_corpus_message(folder, "texts", texts);

    BMessage raw('Raws');
    // The length is passed because the bytes begin with a zero, which would end a C string. The
    // last argument marks the field as fixed-size, which holds as both items have 8 bytes.
    raw.AddData("matter", B_RAW_TYPE, "\x00\x01\x02\x03\x04\x05\x06\x07", 8, true);
    raw.AddData("matter", B_RAW_TYPE, "\x10\x11\x12\x13\x14\x15\x16\x17", 8, true);
    // Items of 1 and 3 bytes need a field that is not fixed-size.
    raw.AddData("blocks", 'BLCK', "a", 1, false);
    raw.AddData("blocks", 'BLCK', "bcd", 3, false);
    ok = ok && write_corpus_message(folder, "raw", raw);

    BMessage preferences('Pref');
    preferences.AddRect("DocumentWindow", BRect(50, 50, 649, 449));
    BMessage set('Sets');
    set.AddFloat("radius", 30);
    BMessage inner('Innr');
    inner.AddInt32("depth", 2);
    set.AddMessage("inner", &inner);
    preferences.AddMessage("Soft", &set);
    // Soft gets two items of different shape: set, which already contains inner, and inner itself.
    preferences.AddMessage("Soft", &inner);
    ok = ok && write_corpus_message(folder, "nested", preferences);

    // As deep as nesting may go, one level short of what readers refuse.
    BMessage deep('Leaf');
    for (int level = 0; level < 64; level++) {
        BMessage outer('Node');
        outer.AddMessage("n", &deep);
        // The copy is needed because outer dies at the end of each round. Round 0 puts one Node
        // around Leaf; after round 63 there are 64.
        deep = outer;
    }
    ok = ok && write_corpus_message(folder, "deep", deep);

    if (!ok) {
        std::fprintf(stderr, "could not write the corpus into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
