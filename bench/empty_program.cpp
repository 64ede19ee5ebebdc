// The floor of a small run natively: a program built and linked as m284 is
// (the same compiler, options and C++ runtime) that starts and ends without
// doing anything, started by bench/run-bench the same way as the others.
int main()
{
    return 0;
}
