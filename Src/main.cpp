// Process entry of Fenrow.
int main()
{
    return 0;
}
