/* The smallest program there is: the PE tests read its headers and manifest. */
int main(void)
{
    return 0;
}
