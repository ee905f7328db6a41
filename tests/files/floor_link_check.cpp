// Linked with the whole of one floor's library and the Qt modules that floor
// may use, nothing else: a widget (or any other symbol of a higher floor)
// used anywhere in the floor leaves an undefined symbol and fails the link.
int main()
{
    return 0;
}
