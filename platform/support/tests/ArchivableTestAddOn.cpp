/*
 * Forms a loadable add-on that registers one archivable class when it is loaded and takes it out
 * of the registry when it is unloaded.
 */
#include <Archivable.h>
#include <Message.h>

namespace {

class AddOnShape : public BArchivable
{
public:
    explicit AddOnShape(BMessage* archive) : BArchivable(archive) {}

    status_t Archive(BMessage* archive, bool deep) const override
    {
        status_t status = BArchivable::Archive(archive, deep);
        return status == B_OK ? archive->AddString("class", "AddOnShape") : status;
    }

    static BArchivable* Instantiate(BMessage* archive)
    {
        return validate_instantiation(archive, "AddOnShape") ? new AddOnShape(archive) : nullptr;
    }
};

B_REGISTER_ARCHIVABLE(AddOnShape);

struct Unregister
{
    // Runs when the add-on's static objects are destroyed, so the registry does not keep a pointer
    // into code that is being unloaded.
    ~Unregister() { unregister_instantiation_func("AddOnShape"); }
} s_unregister;

} // namespace
