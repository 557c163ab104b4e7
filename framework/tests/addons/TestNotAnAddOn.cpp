// A shared object that is not an add-on: it exports no entry point.
extern "C" int TestNotAnAddOnValue()
{
    return 42;
}
