function [v N D] = RateLaw(K, C)
% Steady-state velocity of the formation of species L (the net flux 2 -> 1 + 1 -> 3), per unit of
%   total enzyme: v = N/D.
% K(i) is the rate constant of line i of the mechanism file; a name on several lines takes the
%   value of its first line.
%   K(1) = k12    line 1: 1 2 k12*L
%   K(2) = k21    line 2: 2 1 k21
%   K(3) = k23    line 3: 2 3 k23
%   K(4) = k32    line 4: 3 2 k32
%   K(5) = k34    line 5: 3 4 k34
%   K(6) = k43    line 6: 4 3 k43
%   K(7) = k41    line 7: 4 1 k41
%   K(8) = k14    line 8: 1 4 k14
%   K(9) = k13    line 9: 1 3 k13
%   K(10) = k31    line 10: 3 1 k31*L
% C(j) is the concentration of a species, in order of first appearance.
%   C(1) = L
% N and D are sums over concentration monomials, by degree and then by name (digits as numbers);
%   each coefficient is a polynomial in the rate constants, factored where it has at most 48 terms
%   and written expanded above.
% No single Haldane relation: the forward and the reverse part of the numerator are not one
%   concentration term each up to a common factor; each cycle of the mechanism has its own
%   equilibrium ratio unless the rate constants obey its thermodynamic (Wegscheider) conditions.
% Detailed balance: each constant below is computed from the others, so that the rate
%   constants round its cycle multiply to the same product each way.
K(10) = K(2)*K(4)*K(9)/(K(1)*K(3)); % k31 balances cycle 1 2 3
K(8) = K(1)*K(3)*K(5)*K(7)/(K(2)*K(4)*K(6)); % k14 balances cycle 1 3 4
k12 = K(1);
k21 = K(2);
k23 = K(3);
k32 = K(4);
k34 = K(5);
k43 = K(6);
k41 = K(7);
k14 = K(8);
k13 = K(9);
k31 = K(10);
L = C(1);
N_1 = 2*k13*k21*k32*k41 + 2*k13*k21*k32*k43 + k13*k21*k34*k41 + k13*k23*k34*k41 + k14*k21*k32*k43;
N_L = -(k12*k23*k34*k41 + k14*k21*k31*k43 + k14*k23*k31*k43);
N_L2 = -2*k12*k23*k31*(k41 + k43);
D_1 = k13*k21*k34 + k13*k21*k41 + k13*k21*k43 + k13*k23*k34 + k13*k23*k41 + k13*k23*k43 + k13*k32*k41 + k13*k32*k43 + k14*k21*k32 + k14*k21*k34 + k14*k21*k43 + k14*k23*k34 + k14*k23*k43 + k14*k32*k43 + k21*k32*k41 + k21*k32*k43 + k21*k34*k41 + k23*k34*k41;
D_L = k12*k23*k34 + k12*k23*k41 + k12*k23*k43 + k12*k32*k41 + k12*k32*k43 + k12*k34*k41 + k14*k21*k31 + k14*k23*k31 + k21*k31*k41 + k21*k31*k43 + k23*k31*k41 + k23*k31*k43;
D_L2 = k12*k31*(k41 + k43);
N = N_1 + N_L*L + N_L2*L^2;
D = D_1 + D_L*L + D_L2*L^2;
v = N/D;
end
